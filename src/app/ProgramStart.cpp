#include "ProgramStart.h"

#include "AppDelegate.h"
#include "ApplicationShell.h"
#include "SingleInstanceLock.h"
#include "platform/ApplicationIcon.h"
#include "platform/Console.h"
#include "platform/DisplayServer.h"
#include "platform/GreyscaleText.h"
#include "platform/HomeFolder.h"
#include "platform/ImmediateUpdates.h"
#include "platform/LargeBlockMapping.h"
#include "platform/RunningCopyChannel.h"
#include "platform/SceneGraphChoice.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

namespace {
// Only a running copy counts: one that holds the lock, or, where the lock file cannot be used,
// one that answers on its channel. Anything else is said as it is, and this copy starts.
bool anotherCopyRuns(SingleInstanceLock &lock)
{
    const SingleInstanceLock::Outcome outcome = lock.tryLock();
    if (outcome == SingleInstanceLock::Outcome::Taken)
        return false;
    const bool answered = RunningCopyChannel::requestShow();
    if (outcome == SingleInstanceLock::Outcome::Unusable && !answered) {
        Console::printLine(QStringLiteral("⚠️ Could not use the lock file (%1); starting without it").arg(lock.failure()));
        return false;
    }
    Console::printLine(QStringLiteral("Purrview is already running."));
    if (answered)
        Console::printLine(QStringLiteral("Its window is shown."));
    return true;
}
} // namespace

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
    ImmediateUpdates::apply();
    LargeBlockMapping::apply();
    QApplication app(argc, argv);
    DisplayServer::withdrawPreferredPlatform();
    ImmediateUpdates::withdrawAfterFirstUpdate(app);
    QApplication::setApplicationName(QStringLiteral("Purrview"));
    QApplication::setApplicationVersion(QStringLiteral(PURRVIEW_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("purrview"));
    ApplicationIcon::apply();
    // The floating panel and the tray live on when every ordinary window is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstanceLock lock;
    if (anotherCopyRuns(lock))
        return 0;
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
