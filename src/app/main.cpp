#include "AnalyticsManager.h"
#include "ApplicationShell.h"
#include "ApplicationWindows.h"
#include "PreferencesManager.h"
#include "SingleInstanceLock.h"
#include "platform/Console.h"
#include "platform/DisplayServer.h"
#include "platform/TerminationSignals.h"
#include "skins/SkinManager.h"
#include "status/MultiSessionManager.h"
#include "status/StatusManager.h"

#include <QApplication>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_ConnectionPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinUiPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_PreferencesPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_AppPlugin)

int main(int argc, char *argv[])
{
    DisplayServer::applyPreferredPlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Purrview"));
    QApplication::setApplicationVersion(QStringLiteral(PURRVIEW_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("purrview"));
    // The floating panel and the tray live on when every ordinary window is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstanceLock lock;
    if (!lock.tryLock()) {
        Console::printLine(QStringLiteral("Purrview is already running."));
        return 0;
    }
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, &QCoreApplication::quit);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    ApplicationShell shell({.preferences = PreferencesManager::shared(),
                            .analytics = AnalyticsManager::shared(),
                            .status = StatusManager::shared(),
                            .sessions = MultiSessionManager::shared(),
                            .ensureSkinLibrary = [] { SkinManager::shared(); },
                            .engine = &engine});
    ApplicationWindows windows(engine);
    windows.connectTo(shell);
    shell.finishLaunching();
    return QApplication::exec();
}
