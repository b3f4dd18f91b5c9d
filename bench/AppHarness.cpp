// The whole application, started as main() starts it, for bench/app_cost.py, with the two steps
// the script cannot take from outside:
//   bench_app_harness --install-hooks   installs the hooks into $HOME, so that no onboarding opens
//   bench_app_harness --hide-after MS   runs the application and, MS later, takes the menu's
//                                       Show/Hide; prints "hidden" when it has
#include "app/AppDelegate.h"
#include "app/ApplicationShell.h"
#include "app/ProgramStart.h"
#include "app/QmlModuleImports.h"
#include "connection/HookInstaller.h"
#include "platform/HomeFolder.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace {
int installHooks(int argc, char *argv[])
{
    HomeFolder::exportIfUnset();
    QCoreApplication app(argc, argv);
    HookInstaller installer;
    return installer.install() ? 1 : 0;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--install-hooks") == 0)
        return installHooks(argc, argv);
    if (argc != 3 || std::strcmp(argv[1], "--hide-after") != 0) {
        QTextStream(stderr) << "usage: bench_app_harness (--install-hooks | --hide-after MS)" << Qt::endl;
        return 2;
    }
    const int hideAfter = std::atoi(argv[2]);
    return ProgramStart::run(argc, argv, {.afterLaunch = [hideAfter](AppDelegate &delegate) {
        QTimer::singleShot(hideAfter, &delegate, [&delegate] {
            delegate.shell()->toggleFloatingWindow();
            QTextStream(stdout) << "hidden" << Qt::endl;
        });
    }});
}
