#include "platform/Console.h"
#include "status/StatusManager.h"

#include <QCoreApplication>

// Until the full start-up exists: watch the status file and print each applied status.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Purrview"));

    StatusManager &status = StatusManager::shared();
    QObject::connect(&status, &StatusManager::currentStatusChanged, &app, [&status] {
        Console::printLine(QStringLiteral("Status: ") + Claude::rawValue(status.currentStatus()));
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &status, &StatusManager::stopMonitoring);
    status.startMonitoring();
    return app.exec();
}
