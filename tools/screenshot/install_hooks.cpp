// Connects the made-up home folder of scripts/screenshots.sh to Claude Code as the setup assistant
// would, so that the pictures show the sessions' statuses and no onboarding window.
//   HOME=... purrview_install_hooks
#include "connection/HookInstaller.h"
#include "platform/HomeFolder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    HomeFolder::exportIfUnset();
    QCoreApplication app(argc, argv);
    HookInstaller installer;
    if (installer.install()) {
        QTextStream(stderr) << installer.statusMessage() << Qt::endl;
        return 1;
    }
    return 0;
}
