#include "HookInstaller.h"

#include "ClaudeSettingsFile.h"
#include "app/AnalyticsManager.h"
#include "platform/BoundedFileReader.h"
#include "platform/Console.h"
#include "platform/HomeFolder.h"
#include "platform/NotificationCenter.h"
#include "platform/ResourceLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
// settings.json and the script are small; anything larger is not what we expect to edit.
constexpr qint64 MaxSettingsBytes = 16 * 1024 * 1024;
constexpr qint64 MaxScriptBytes = 1024 * 1024;
constexpr mode_t ScriptMode = 0755;

QString homeFile(const QString &relativePath)
{
    return QDir(HomeFolder::path()).filePath(relativePath);
}

HookInstallerFailure fileError(const QString &what, const QString &path, const QString &reason)
{
    return HookInstallerFailure::fileSystemError(QStringLiteral("Could not %1 %2: %3").arg(what, path, reason));
}

std::optional<HookInstallerFailure> makeFolder(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return fileError(QStringLiteral("create the folder"), path, QString::fromStdString(error.message()));
    return std::nullopt;
}

std::variant<QByteArray, HookInstallerFailure> readFile(const QString &path, qint64 maxBytes)
{
    if (auto content = BoundedFileReader::read(path, maxBytes))
        return *content;
    return fileError(QStringLiteral("read"), path,
                     QStringLiteral("it is not a readable regular file of at most %1 bytes").arg(maxBytes));
}

// Unbuffered, and every byte accounted for: a buffered QSaveFile commits a file cut short by a
// full disk as if it were whole.
bool writeAll(QSaveFile &file, const QByteArray &content)
{
    qint64 total = 0;
    while (total < content.size()) {
        const qint64 written = file.write(content.constData() + total, content.size() - total);
        if (written <= 0)
            return false;
        total += written;
    }
    return true;
}

// The settings file: written to a temporary file beside it and renamed over it, so a failure
// leaves it whole. QSaveFile keeps its mode and, for a symbolic link, writes the link's target.
std::optional<HookInstallerFailure> writeThrough(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, content)
        && file.commit();
    if (!written)
        return fileError(QStringLiteral("write"), path, file.errorString());
    return std::nullopt;
}

bool writeAll(int fd, const QByteArray &content)
{
    qint64 total = 0;
    while (total < content.size()) {
        const ssize_t written = ::write(fd, content.constData() + total, size_t(content.size() - total));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        total += written;
    }
    return true;
}

// Our own files, the script and the backup: a new file with `mode` is renamed over `path` itself,
// so the old one stays whole until then and a symbolic link in its place is replaced, not followed.
std::optional<HookInstallerFailure> replaceFile(const QString &path, const QByteArray &content, mode_t mode)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return fileError(QStringLiteral("write"), path, file.errorString());
    const int fd = file.handle();
    const bool replaced = writeAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0
        && ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
    if (!replaced)
        return fileError(QStringLiteral("write"), path, QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
    return std::nullopt;
}

mode_t permissionBits(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(0600);
}

bool fileExists(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace

HookInstaller::HookInstaller(QObject *parent)
    : QObject(parent)
    , m_hookScriptPath(homeFile(QStringLiteral(".claude/hooks/status_writer.py")))
    , m_settingsPath(homeFile(QStringLiteral(".claude/settings.json")))
    , m_sessionsDirectoryPath(homeFile(QStringLiteral(".purrview/sessions")))
{
}

QString HookInstaller::manualConfigurationJSON()
{
    return ClaudeSettingsFile::manualConfigurationText();
}

// Every assignment is announced, also of an unchanged value: views redraw after each check.
void HookInstaller::setInstallationStatus(InstallationStatus status)
{
    m_installationStatus = status;
    Q_EMIT installationStatusChanged();
}

void HookInstaller::setStatusMessage(const QString &message)
{
    m_statusMessage = message;
    Q_EMIT statusMessageChanged();
}

void HookInstaller::setHookCompatibility(HookCompatibility compatibility)
{
    m_hookCompatibility = compatibility;
    Q_EMIT hookCompatibilityChanged();
}

void HookInstaller::setState(InstallationStatus status, const QString &message)
{
    setInstallationStatus(status);
    setStatusMessage(message);
}

void HookInstaller::checkInstallation()
{
    const bool scriptExists = fileExists(m_hookScriptPath);
    const bool settingsExist = fileExists(m_settingsPath);
    if (!scriptExists) {
        setHookCompatibility(HookCompatibility::NotInstalled);
        setState(InstallationStatus::NotInstalled, QStringLiteral("❌ Hooks not installed"));
    } else if (!settingsExist) {
        setHookCompatibility(HookCompatibility::NotInstalled);
        setState(InstallationStatus::PartiallyInstalled,
                 QStringLiteral("⚠️ Script exists but settings.json not configured"));
    } else if (!areHooksConfigured()) {
        setHookCompatibility(HookCompatibility::NotInstalled);
        setState(InstallationStatus::PartiallyInstalled, QStringLiteral("⚠️ Script exists but settings need update"));
    } else {
        setHookCompatibility(checkHookCompatibility());
        if (m_hookCompatibility == HookCompatibility::Compatible)
            setState(InstallationStatus::Installed, QStringLiteral("✅ Hooks are installed and configured"));
        else
            setState(InstallationStatus::PartiallyInstalled,
                     QStringLiteral("⚠️ Hooks need updating for v0.4.2+ compatibility"));
    }
}

std::optional<QJsonObject> HookInstaller::readHooksObject() const
{
    if (!fileExists(m_settingsPath))
        return std::nullopt;
    const auto content = BoundedFileReader::read(m_settingsPath, MaxSettingsBytes);
    return content ? ClaudeSettingsFile::hooksObject(*content) : std::nullopt;
}

bool HookInstaller::areHooksConfigured() const
{
    const auto hooks = readHooksObject();
    return hooks && ClaudeSettingsFile::eventHoldsOurCommand(*hooks, QStringLiteral("PreToolUse"))
        && ClaudeSettingsFile::eventHoldsOurCommand(*hooks, QStringLiteral("PostToolUse"));
}

HookCompatibility HookInstaller::checkHookCompatibility() const
{
    const auto hooks = readHooksObject();
    if (!hooks)
        return HookCompatibility::NotInstalled;
    const bool notificationMatchesAll = ClaudeSettingsFile::notificationMatchesAll(*hooks);
    if (ClaudeSettingsFile::eventHoldsOurCommand(*hooks, QStringLiteral("PermissionRequest"))
        && scriptSupportsIdlePrompt() && notificationMatchesAll) {
        return HookCompatibility::Compatible;
    }
    for (const QString &event : {QStringLiteral("PreToolUse"), QStringLiteral("PostToolUse"), QStringLiteral("Notification")}) {
        if (ClaudeSettingsFile::eventHoldsOurCommand(*hooks, event))
            return HookCompatibility::Incompatible;
    }
    return HookCompatibility::NotInstalled;
}

bool HookInstaller::scriptSupportsIdlePrompt() const
{
    const auto content = BoundedFileReader::read(m_hookScriptPath, MaxScriptBytes);
    if (!content)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*content);
    return !decoder.hasError() && text.contains(QStringLiteral("idle_prompt"));
}

std::optional<HookInstallerFailure> HookInstaller::install()
{
    AnalyticsManager &analytics = AnalyticsManager::shared();
    if (analytics.isEnabled())
        analytics.send(QStringLiteral("hook_installation_attempted"));
    const bool hadExistingHooks = areHooksConfigured();
    setState(InstallationStatus::Installing, QStringLiteral("Installing hooks..."));

    if (auto failure = installSteps()) {
        setState(InstallationStatus::Error, QStringLiteral("❌ Installation failed: ") + failure->localizedDescription());
        Console::printLine(m_statusMessage);
        analytics.trackHookInstallationFailed(failure->errorType());
        return failure;
    }
    setState(InstallationStatus::Installed, QStringLiteral("✅ Successfully installed hooks!"));
    analytics.trackHookInstallationCompleted(hadExistingHooks);
    analytics.recordHookInstallTimestamp();
    NotificationCenter::shared().post(NotificationCenter::HookStatusChanged);
    return std::nullopt;
}

// The script goes in before the entries that run it, so Claude Code never runs a missing script.
std::optional<HookInstallerFailure> HookInstaller::installSteps()
{
    if (auto failure = makeFolder(QFileInfo(m_hookScriptPath).path()))
        return failure;
    if (auto failure = makeFolder(m_sessionsDirectoryPath))
        return failure;
    if (auto failure = installScript())
        return failure;
    if (auto failure = updateSettings())
        return failure;
    if (!areHooksConfigured())
        return HookInstallerFailure::installerError(HookInstallerError::SettingsVerificationFailed);
    return std::nullopt;
}

std::optional<HookInstallerFailure> HookInstaller::installScript()
{
    const QString resources = ResourceLocator::resourcesDirectory();
    const QString source = QDir(resources).filePath(QStringLiteral("hooks/status_writer.py"));
    if (resources.isEmpty() || !fileExists(source))
        return HookInstallerFailure::installerError(HookInstallerError::ScriptNotFoundInBundle);
    const auto content = readFile(source, MaxScriptBytes);
    if (auto *failure = std::get_if<HookInstallerFailure>(&content))
        return *failure;
    // Replaced by a rename, never removed first: a failed copy leaves the previous script working.
    if (auto failure = replaceFile(m_hookScriptPath, std::get<QByteArray>(content), ScriptMode))
        return failure;
    if (!QFileInfo(m_hookScriptPath).isExecutable())
        return HookInstallerFailure::installerError(HookInstallerError::ScriptNotExecutable);
    return std::nullopt;
}

std::optional<HookInstallerFailure> HookInstaller::updateSettings()
{
    std::optional<QByteArray> previous;
    if (fileExists(m_settingsPath)) {
        auto content = readFile(m_settingsPath, MaxSettingsBytes);
        if (auto *failure = std::get_if<HookInstallerFailure>(&content))
            return *failure;
        previous = std::get<QByteArray>(content);
    }
    const auto edit = ClaudeSettingsFile::withOurHooks(previous, m_hookScriptPath);
    if (auto *failure = std::get_if<HookInstallerFailure>(&edit))
        return *failure;
    return writeSettings(std::get<QByteArray>(edit), previous);
}

// The backup holds exactly the bytes that were read and edited, with the settings file's mode
// (the file can hold secrets). It is written before the settings file and stays afterwards.
std::optional<HookInstallerFailure> HookInstaller::writeSettings(const QByteArray &content,
                                                                 const std::optional<QByteArray> &previous)
{
    if (previous) {
        if (auto failure = replaceFile(settingsBackupPath(), *previous, permissionBits(m_settingsPath)))
            return failure;
    }
    return writeThrough(m_settingsPath, content);
}

std::optional<HookInstallerFailure> HookInstaller::uninstall()
{
    // The entries go before the script, so Claude Code never runs a command whose script is gone.
    auto failure = removeHooksFromSettings();
    if (!failure && (fileExists(m_hookScriptPath) || QFileInfo(m_hookScriptPath).isSymLink())) {
        QFile script(m_hookScriptPath);
        if (!script.remove())
            failure = fileError(QStringLiteral("remove"), m_hookScriptPath, script.errorString());
    }
    if (failure) {
        setState(InstallationStatus::Error, QStringLiteral("❌ Uninstall failed: ") + failure->localizedDescription());
        Console::printLine(m_statusMessage);
        return failure;
    }
    setState(InstallationStatus::NotInstalled, QStringLiteral("🗑️ Hooks uninstalled"));
    NotificationCenter::shared().post(NotificationCenter::HookStatusChanged);
    return std::nullopt;
}

std::optional<HookInstallerFailure> HookInstaller::removeHooksFromSettings()
{
    if (!fileExists(m_settingsPath))
        return std::nullopt;
    auto content = readFile(m_settingsPath, MaxSettingsBytes);
    if (auto *failure = std::get_if<HookInstallerFailure>(&content))
        return *failure;
    const QByteArray previous = std::get<QByteArray>(content);
    const auto edit = ClaudeSettingsFile::withoutOurHooks(previous);
    if (auto *failure = std::get_if<HookInstallerFailure>(&edit))
        return *failure;
    if (std::holds_alternative<ClaudeSettingsFile::LeaveUnchanged>(edit))
        return std::nullopt;
    return writeSettings(std::get<QByteArray>(edit), previous);
}
