#pragma once

#include "HookCompatibility.h"
#include "HookInstallerFailure.h"
#include "InstallationStatus.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

// Connects the application to Claude Code and disconnects it again: the hook script in
// ~/.claude/hooks and our hook entries in ~/.claude/settings.json. Each owner makes its own
// instance; instances share no state and learn of each other's work only through
// "HookStatusChanged" and their next check.
//
// settings.json holds the user's whole Claude Code configuration, so its write path is careful:
// a file we do not understand is never rewritten, the previous content is backed up beside it,
// and the new content replaces it atomically (keeping its mode, writing through a symbolic link).
// Installs and uninstalls of every process take turns through a lock file beside the settings,
// and a failed install takes back what it made.
class InstallUndo;

class HookInstaller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InstallationStatus installationStatus READ installationStatus NOTIFY installationStatusChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(HookCompatibility hookCompatibility READ hookCompatibility NOTIFY hookCompatibilityChanged)
    Q_PROPERTY(QString manualConfigurationJSON READ manualConfigurationJSON CONSTANT)

public:
    explicit HookInstaller(QObject *parent = nullptr);

    InstallationStatus installationStatus() const { return m_installationStatus; }
    QString statusMessage() const { return m_statusMessage; }
    HookCompatibility hookCompatibility() const { return m_hookCompatibility; }
    static QString manualConfigurationJSON();

    QString hookScriptPath() const { return m_hookScriptPath; }
    QString settingsPath() const { return m_settingsPath; }
    QString settingsBackupPath() const { return m_settingsPath + QStringLiteral(".purrview-backup"); }
    QString sessionsDirectoryPath() const { return m_sessionsDirectoryPath; }

    // Derives all three published values from the script and the settings file. Never fails.
    Q_INVOKABLE void checkInstallation();
    bool areHooksConfigured() const;
    HookCompatibility checkHookCompatibility() const;
    bool scriptSupportsIdlePrompt() const;

    // Installs or updates; nothing on success. The state and message say how it went.
    std::optional<HookInstallerFailure> install();
    // Removes our entries, then the script; nothing on success.
    std::optional<HookInstallerFailure> uninstall();

Q_SIGNALS:
    void installationStatusChanged();
    void statusMessageChanged();
    void hookCompatibilityChanged();

private:
    void setInstallationStatus(InstallationStatus status);
    void setStatusMessage(const QString &message);
    void setHookCompatibility(HookCompatibility compatibility);
    void setState(InstallationStatus status, const QString &message);

    // The settings file as it is and as it will be, once it was read, edited and found writable.
    struct SettingsEdit
    {
        std::optional<QByteArray> previous;
        QByteArray content;
    };

    std::optional<HookInstallerFailure> installSteps();
    std::optional<HookInstallerFailure> whileLocked(const std::function<std::optional<HookInstallerFailure>()> &steps) const;
    std::optional<HookInstallerFailure> installChanges(InstallUndo &undo);
    static std::variant<QByteArray, HookInstallerFailure> bundledScript();
    std::optional<HookInstallerFailure> installScript(const QByteArray &content, InstallUndo &undo);
    std::variant<SettingsEdit, HookInstallerFailure> prepareSettings() const;
    std::optional<HookInstallerFailure> uninstallSteps();
    std::optional<HookInstallerFailure> removeHooksFromSettings();
    std::optional<HookInstallerFailure> writeSettings(const QByteArray &content, const std::optional<QByteArray> &previous,
                                                      InstallUndo &undo);
    std::optional<QJsonObject> readHooksObject() const;

    InstallationStatus m_installationStatus = InstallationStatus::NotInstalled;
    QString m_statusMessage;
    HookCompatibility m_hookCompatibility = HookCompatibility::NotInstalled;
    const QString m_hookScriptPath;
    const QString m_settingsPath;
    const QString m_sessionsDirectoryPath;
};
