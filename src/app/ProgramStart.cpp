#include "ProgramStart.h"

#include "AppDelegate.h"
#include "ApplicationShell.h"
#include "SingleInstanceLock.h"
#include "platform/Console.h"
#include "platform/DisplayServer.h"
#include "platform/GreyscaleText.h"
#include "platform/HomeFolder.h"
#include "platform/RunningCopyChannel.h"
#include "platform/SceneGraphChoice.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

int ProgramStart::run(int &argc, char **argv)
{
    return run(argc, argv, Steps{});
}

int ProgramStart::run(int &argc, char **argv, const Steps &steps)
{
    if (SceneGraphChoice::isProbe())
        return SceneGraphChoice::runProbe(argc, argv);
    // Before anything reads it: the settings store and the watchers must agree on the home folder.
    HomeFolder::exportIfUnset();
    DisplayServer::applyPreferredPlatform();
    QApplication app(argc, argv);
    DisplayServer::withdrawPreferredPlatform();
    QApplication::setApplicationName(QStringLiteral("Purrview"));
    QApplication::setApplicationVersion(QStringLiteral(PURRVIEW_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("purrview"));
    // The floating panel and the tray live on when every ordinary window is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstanceLock lock;
    if (!lock.tryLock()) {
        Console::printLine(QStringLiteral("Purrview is already running."));
        if (RunningCopyChannel::requestShow())
            Console::printLine(QStringLiteral("Its window is shown."));
        return 0;
    }
    SceneGraphChoice::apply();
    GreyscaleText::apply();
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, &QCoreApplication::quit);

    if (steps.beforeLaunch)
        steps.beforeLaunch();
    AppDelegate delegate;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::terminate);
    if (!delegate.launchApplication())
        return EXIT_FAILURE;
    GreyscaleText::withdraw();
    // A second start is the way back to a window hidden where there is no tray.
    RunningCopyChannel runningCopy;
    QObject::connect(&runningCopy, &RunningCopyChannel::showRequested, delegate.shell(),
                     &ApplicationShell::showFloatingWindow);
    if (!runningCopy.listen())
        Console::printLine(QStringLiteral("⚠️ A second start of Purrview cannot show this one's window"));
    if (steps.afterLaunch)
        steps.afterLaunch(delegate);
    return QApplication::exec();
}
