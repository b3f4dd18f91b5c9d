#include "AppDelegate.h"
#include "QmlModuleImports.h"
#include "platform/HomeFolder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything reads it: the settings store and the watchers must agree on the home folder.
    HomeFolder::exportIfUnset();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Purrview"));

    AppDelegate delegate;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::terminate);
    if (!delegate.launch())
        return EXIT_FAILURE;
    return QApplication::exec();
}
