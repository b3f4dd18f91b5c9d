#include "status/StatusManager.h"

#include <QCoreApplication>
#include <QTextStream>

// Until the full start-up exists: watch the status file and print each applied status.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Purrview"));

    StatusManager &status = StatusManager::shared();
    QObject::connect(&status, &StatusManager::currentStatusChanged, &app, [&status] {
        QTextStream(stdout) << "Status: " << Claude::rawValue(status.currentStatus()) << Qt::endl;
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &status, &StatusManager::stopMonitoring);
    status.startMonitoring();
    return app.exec();
}
