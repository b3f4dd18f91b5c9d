#pragma once

#include <QObject>
#include <QString>

// What every HookInstaller tells the usage reports. Installers are made by their owners (views
// too), so they report through this one process-wide object, which the application delegate
// connects to the analytics client.
class HookInstallerReports : public QObject
{
    Q_OBJECT

public:
    static HookInstallerReports &shared();

Q_SIGNALS:
    void installationAttempted();
    void installationCompleted(bool hadExistingHooks);
    void installationFailed(const QString &errorType);

private:
    HookInstallerReports() = default;
};
