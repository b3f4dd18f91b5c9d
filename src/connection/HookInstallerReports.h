#pragma once

#include "platform/SharedInstance.h"

#include <QObject>
#include <QString>

// What every HookInstaller tells the usage reports. Installers are made by their owners (views
// too), so they report through this one process-wide object, which the application delegate
// connects to the analytics client.
class HookInstallerReports : public QObject, public SharedInstance<HookInstallerReports>
{
    Q_OBJECT

Q_SIGNALS:
    void installationAttempted();
    void installationCompleted(bool hadExistingHooks);
    void installationFailed(const QString &errorType);

private:
    friend class SharedInstance<HookInstallerReports>;
    HookInstallerReports() = default;
};
