// The whole application, started as main.cpp starts it, for bench/app_cost.py, with the two steps
// the script cannot take from outside:
//   bench_app_harness --install-hooks   installs the hooks into $HOME, so that no onboarding opens
//   bench_app_harness --hide-after MS   runs the application and, MS later, takes the menu's
//                                       Show/Hide; prints "hidden" when it has
#include "app/AppDelegate.h"
#include "app/ApplicationShell.h"
#include "app/QmlModuleImports.h"
#include "connection/HookInstaller.h"
#include "platform/HomeFolder.h"
#include "platform/SceneGraphChoice.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    if (SceneGraphChoice::isProbe())
        return SceneGraphChoice::runProbe(argc, argv);
    HomeFolder::exportIfUnset();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Purrview"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = app.arguments();

    if (arguments.value(1) == QStringLiteral("--install-hooks")) {
        HookInstaller installer;
        return installer.install() ? 1 : 0;
    }
    if (arguments.size() != 3 || arguments[1] != QStringLiteral("--hide-after")) {
        QTextStream(stderr) << "usage: bench_app_harness (--install-hooks | --hide-after MS)" << Qt::endl;
        return 2;
    }

    // The scene graph the program itself would choose.
    SceneGraphChoice::apply();
    AppDelegate delegate;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::terminate);
    if (!delegate.launchApplication())
        return 1;
    QTimer::singleShot(arguments[2].toInt(), &delegate, [&delegate] {
        delegate.shell()->toggleFloatingWindow();
        QTextStream(stdout) << "hidden" << Qt::endl;
    });
    return QApplication::exec();
}
