#include "HookInstaller.h"

#include "ClaudeSettingsFile.h"
#include "FileAccessRefusal.h"
#include "HookInstallerReports.h"
#include "HookInterpreter.h"
#include "InstallUndo.h"
#include "platform/BoundedFileReader.h"
#include "platform/Console.h"
#include "platform/HomeFolder.h"
#include "platform/NotificationCenter.h"
#include "platform/ResourceLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {
// settings.json and the script are small; anything larger is not what we expect to edit.
constexpr qint64 MaxSettingsBytes = 16 * 1024 * 1024;
constexpr qint64 MaxScriptBytes = 1024 * 1024;
constexpr mode_t ScriptMode = 0755;
// An install takes milliseconds; waiting longer means the other side hangs.
constexpr int LockWaitMs = 5000;
constexpr int LockRetryMs = 5;

// Checked with the effective ids and capabilities, as the open or rename that follows will be.
bool mayAccess(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

QString homeFile(const QString &relativePath)
{
    return QDir(HomeFolder::path()).filePath(relativePath);
}

HookInstallerFailure fileError(const QString &what, const QString &path, const QString &reason)
{
    return HookInstallerFailure::fileSystemError(QStringLiteral("Could not %1 %2: %3").arg(what, path, reason));
}

// Makes the folder and its missing parents, each of them noted so that a failed install takes it
// back (only while it is still empty).
std::optional<HookInstallerFailure> makeFolder(const QString &path, InstallUndo &undo)
{
    QStringList missing;
    for (QString folder = QDir::cleanPath(path); !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink();
         folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        if (QFileInfo(folder).path() == folder)
            break;
    }
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), 0777) == 0)
            undo.add([native] { ::rmdir(native.constData()); });
        else if (errno != EEXIST)
            return fileError(QStringLiteral("create the folder"), path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!QFileInfo(path).isDir())
        return fileError(QStringLiteral("create the folder"), path, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    return std::nullopt;
}

std::variant<QByteArray, HookInstallerFailure> readFile(const QString &path, qint64 maxBytes)
{
    if (!mayAccess(path, R_OK) && (errno == EACCES || errno == EPERM))
        return FileAccessRefusal::forPath(path, errno, true);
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

bool folderTakesFiles(const QString &folder)
{
    return mayAccess(folder, W_OK | X_OK);
}

// The file that a write through `path` makes or replaces: the end of its chain of symbolic links,
// or nothing when the chain never ends (a link that leads back to itself).
std::optional<QString> linkedFile(QString path)
{
    constexpr int MaxLinks = 40;
    for (int link = 0; QFileInfo(path).isSymLink(); ++link) {
        if (link == MaxLinks)
            return std::nullopt;
        std::error_code error;
        const auto target = std::filesystem::read_symlink(QFile::encodeName(path).toStdString(), error);
        if (error)
            break;
        path = QDir(QFileInfo(path).absolutePath()).absoluteFilePath(QFile::decodeName(target.c_str()));
    }
    return QDir::cleanPath(path);
}

// Whether the settings file can be replaced (or made): the file it leads to takes writes, the
// folder of that file (its new content is renamed in there) exists and takes files, and so does
// the folder of the path itself (for the backup and the lock), where a folder still to be made
// counts by the nearest one that exists.
std::optional<HookInstallerFailure> checkWritable(const QString &path)
{
    const auto linked = linkedFile(path);
    if (!linked) {
        return fileError(QStringLiteral("write"), path,
                         QStringLiteral("it is a symbolic link that leads back to itself instead of to a file"));
    }
    const QString file = *linked;
    if (QFileInfo::exists(file) && !mayAccess(file, W_OK))
        return FileAccessRefusal::forPath(file, errno);
    const QString fileFolder = QFileInfo(file).absolutePath();
    if (file != QDir::cleanPath(path) && !QFileInfo(fileFolder).isDir()) {
        return fileError(QStringLiteral("write"), path,
                         QStringLiteral("it links to %1, whose folder does not exist").arg(file));
    }
    for (QString folder : {QFileInfo(path).absolutePath(), fileFolder}) {
        while (!QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder)
            folder = QFileInfo(folder).absolutePath();
        if (!QFileInfo(folder).isDir())
            return fileError(QStringLiteral("write"), path, folder + QStringLiteral(" is not a folder"));
        if (!folderTakesFiles(folder))
            return FileAccessRefusal::forPath(folder, errno);
    }
    return std::nullopt;
}

// Notes how `path` is now so that the undo puts it back: a link as the same link, a file with its
// content and mode, no file as no file. A file too large to keep stays replaced.
void rememberFile(const QString &path, qint64 maxBytes, InstallUndo &undo)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(QFile::encodeName(path).toStdString(), error);
        if (!error) {
            undo.add([path, target] {
                QFile::remove(path);
                std::error_code ignored;
                std::filesystem::create_symlink(target, QFile::encodeName(path).toStdString(), ignored);
            });
        }
    } else if (info.exists()) {
        if (const auto content = BoundedFileReader::read(path, maxBytes)) {
            const mode_t mode = permissionBits(path);
            undo.add([path, content, mode] { replaceFile(path, *content, mode); });
        }
    } else {
        undo.add([path] { QFile::remove(path); });
    }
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
        if (m_hookCompatibility == HookCompatibility::Compatible && !HookInterpreter::isAvailable())
            setState(InstallationStatus::PartiallyInstalled, QStringLiteral("⚠️ ") + HookInterpreter::missingAdvice());
        else if (m_hookCompatibility == HookCompatibility::Compatible)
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
    HookInstallerReports &reports = HookInstallerReports::shared();
    Q_EMIT reports.installationAttempted();
    const bool hadExistingHooks = areHooksConfigured();
    setState(InstallationStatus::Installing, QStringLiteral("Installing hooks..."));

    if (auto failure = installSteps()) {
        setState(InstallationStatus::Error, QStringLiteral("❌ Installation failed: ") + failure->localizedDescription());
        Console::printLine(m_statusMessage);
        Q_EMIT reports.installationFailed(failure->errorType());
        return failure;
    }
    setState(InstallationStatus::Installed, QStringLiteral("✅ Successfully installed hooks!"));
    Q_EMIT reports.installationCompleted(hadExistingHooks);
    NotificationCenter::shared().post(NotificationCenter::HookStatusChanged);
    return std::nullopt;
}

// Nothing is written for hooks that Claude Code could not run. The lock's folder is made first,
// and taken back after the lock when the install fails.
std::optional<HookInstallerFailure> HookInstaller::installSteps()
{
    if (!HookInterpreter::isAvailable())
        return HookInstallerFailure::installerError(HookInstallerError::InterpreterNotFound);
    InstallUndo lockFolder;
    auto failure = makeFolder(QFileInfo(m_settingsPath).path(), lockFolder);
    if (!failure) {
        failure = whileLocked([this] {
            InstallUndo undo;
            auto changeFailure = installChanges(undo);
            if (changeFailure)
                undo.run();
            return changeFailure;
        });
    }
    if (failure)
        lockFolder.run();
    return failure;
}

// Installers in other windows or other processes wait for each other, so the entries and the
// script always change together. The lock file beside the settings goes when it is released.
std::optional<HookInstallerFailure> HookInstaller::whileLocked(const std::function<std::optional<HookInstallerFailure>()> &steps) const
{
    const QString path = m_settingsPath + QStringLiteral(".purrview-lock");
    QLockFile lock(path);
    // Tried every few milliseconds rather than with QLockFile's own doubling pauses, so that the
    // many short turns of busy neighbours cannot crowd this one out.
    const QDeadlineTimer deadline(LockWaitMs);
    bool locked = lock.tryLock(0);
    while (!locked && lock.error() == QLockFile::LockFailedError && !deadline.hasExpired()) {
        QThread::msleep(LockRetryMs);
        locked = lock.tryLock(0);
    }
    // Said of the folder when it takes no files: the lock file is ours, the folder is the user's.
    const QString folder = QFileInfo(m_settingsPath).absolutePath();
    if (!locked && lock.error() != QLockFile::LockFailedError && !folderTakesFiles(folder))
        return FileAccessRefusal::forPath(folder, errno);
    if (!locked) {
        const QString reason = lock.error() == QLockFile::LockFailedError
            ? QStringLiteral("another Purrview is changing Claude Code's settings")
            : QStringLiteral("the lock file could not be made");
        return fileError(QStringLiteral("lock"), path, reason);
    }
    return steps();
}

// The settings file is read, edited and checked for writing, and the script is found, before
// anything is made. The script goes in before the entries that run it, so Claude Code never runs
// a missing script; every step notes how to take itself back.
std::optional<HookInstallerFailure> HookInstaller::installChanges(InstallUndo &undo)
{
    const auto settings = prepareSettings();
    if (const auto *failure = std::get_if<HookInstallerFailure>(&settings))
        return *failure;
    const auto script = bundledScript();
    if (const auto *failure = std::get_if<HookInstallerFailure>(&script))
        return *failure;
    if (auto failure = makeFolder(QFileInfo(m_hookScriptPath).path(), undo))
        return failure;
    if (auto failure = makeFolder(m_sessionsDirectoryPath, undo))
        return failure;
    if (auto failure = installScript(std::get<QByteArray>(script), undo))
        return failure;
    const SettingsEdit &edit = std::get<SettingsEdit>(settings);
    if (auto failure = writeSettings(edit.content, edit.previous, undo))
        return failure;
    if (!areHooksConfigured())
        return HookInstallerFailure::installerError(HookInstallerError::SettingsVerificationFailed);
    return std::nullopt;
}

std::variant<QByteArray, HookInstallerFailure> HookInstaller::bundledScript()
{
    const QString resources = ResourceLocator::resourcesDirectory();
    const QString source = QDir(resources).filePath(QStringLiteral("hooks/status_writer.py"));
    if (resources.isEmpty() || !fileExists(source))
        return HookInstallerFailure::installerError(HookInstallerError::ScriptNotFoundInBundle);
    return readFile(source, MaxScriptBytes);
}

std::optional<HookInstallerFailure> HookInstaller::installScript(const QByteArray &content, InstallUndo &undo)
{
    const QString folder = QFileInfo(m_hookScriptPath).absolutePath();
    if (!folderTakesFiles(folder))
        return FileAccessRefusal::forPath(folder, errno);
    rememberFile(m_hookScriptPath, MaxScriptBytes, undo);
    // Replaced by a rename, never removed first: a failed copy leaves the previous script working.
    if (auto failure = replaceFile(m_hookScriptPath, content, ScriptMode))
        return failure;
    if (!QFileInfo(m_hookScriptPath).isExecutable())
        return HookInstallerFailure::installerError(HookInstallerError::ScriptNotExecutable);
    return std::nullopt;
}

std::variant<HookInstaller::SettingsEdit, HookInstallerFailure> HookInstaller::prepareSettings() const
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
    if (auto failure = checkWritable(m_settingsPath))
        return *failure;
    return SettingsEdit{previous, std::get<QByteArray>(edit)};
}

// The backup holds exactly the bytes that were read and edited, with the settings file's mode
// (the file can hold secrets). It is written before the settings file and stays afterwards.
std::optional<HookInstallerFailure> HookInstaller::writeSettings(const QByteArray &content,
                                                                 const std::optional<QByteArray> &previous,
                                                                 InstallUndo &undo)
{
    if (previous) {
        rememberFile(settingsBackupPath(), MaxSettingsBytes, undo);
        if (auto failure = replaceFile(settingsBackupPath(), *previous, permissionBits(m_settingsPath)))
            return failure;
    }
    const QString written = linkedFile(m_settingsPath).value_or(m_settingsPath);
    if (auto failure = writeThrough(m_settingsPath, content))
        return failure;
    const QString settingsPath = m_settingsPath;
    undo.add([settingsPath, written, previous] {
        if (previous)
            writeThrough(settingsPath, *previous);
        else
            QFile::remove(written);
    });
    return std::nullopt;
}

std::optional<HookInstallerFailure> HookInstaller::uninstall()
{
    // Without the settings folder there is neither a script nor entries, and nothing to lock.
    const auto failure = QFileInfo(QFileInfo(m_settingsPath).path()).isDir()
        ? whileLocked([this] { return uninstallSteps(); })
        : uninstallSteps();
    if (failure) {
        setState(InstallationStatus::Error, QStringLiteral("❌ Uninstall failed: ") + failure->localizedDescription());
        Console::printLine(m_statusMessage);
        return failure;
    }
    setState(InstallationStatus::NotInstalled, QStringLiteral("🗑️ Hooks uninstalled"));
    NotificationCenter::shared().post(NotificationCenter::HookStatusChanged);
    return std::nullopt;
}

// The entries go before the script, so Claude Code never runs a command whose script is gone.
std::optional<HookInstallerFailure> HookInstaller::uninstallSteps()
{
    if (auto failure = removeHooksFromSettings())
        return failure;
    if (fileExists(m_hookScriptPath) || QFileInfo(m_hookScriptPath).isSymLink()) {
        QFile script(m_hookScriptPath);
        if (!script.remove())
            return fileError(QStringLiteral("remove"), m_hookScriptPath, script.errorString());
    }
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
    // The previous content stays in the backup; an uninstall is not taken back.
    InstallUndo kept;
    return writeSettings(std::get<QByteArray>(edit), previous, kept);
}
