/*
 * Runs HookInstaller against a temporary home and resources folder and checks what
 * checkInstallation reports, what install and uninstall write, keep and leave behind, and the
 * signals, notifications and reports they emit. Settings are built from ClaudeSettingsFile's own
 * entries and edited for each case, and user content is compared as lists of path=value items to
 * show that nothing outside our hooks is lost. init sets HOME, the resources override and
 * listeners on the shared HookInstallerReports, and cleanup restores PATH, drops the listeners and
 * clears the override. The test program also serves as the worker processes of the race test,
 * which main selects by the argument count and an option.
 */
#include "ClaudeSettingsFile.h"
#include "FileModesBind.h"
#include "FileSizeLimit.h"
#include "HookInstaller.h"
#include "HookInstallerReports.h"
#include "TestFiles.h"
#include "platform/NotificationCenter.h"
#include "platform/ResourceLocator.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <sys/stat.h>

namespace {
// The "idle_prompt" line marks the current script: in the check rows this script gives Compatible,
// while OldScript, which lacks the line, gives Incompatible.
const QByteArray CurrentScript = "#!/usr/bin/env python3\n# handles idle_prompt\n";
const QByteArray OldScript = "#!/usr/bin/env python3\n# older script\n";
// Returned by readAll for a file that cannot be opened; in the data rows it means the file is not
// written at all, which is different from an empty file.
const QByteArray NoFile = "<no file>";
// main compares argv[1] with this option to run the program as one racing installer.
constexpr char RaceWorkerOption[] = "--installer-race-worker";

// A file as a user has it after years of Claude Code: other settings, hooks of their own on many
// events, and an older installation of ours, part of it sharing entries with their hooks.
QByteArray yearsOldSettings()
{
    // QFINDTESTDATA looks the file up from the test's source folder; a missing file gives an empty
    // array, which the race test rejects.
    QFile file(QFINDTESTDATA("data/settings-years-old.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Returns NoFile on failure, so comparisons tell a missing file apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : NoFile;
}

int mode(const QString &path)
{
    struct stat info {};
    // stat follows links, so for a link this is the target's mode; masking with 07777 keeps the
    // permission, setuid, setgid and sticky bits and drops the file type, so 0100600 becomes 0600.
    // Returns -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QString scalarText(const QJsonValue &value)
{
    // QJsonDocument holds only an array or an object, so the scalar is wrapped in a one-element
    // array; "opus" gives ["opus"] and the number 1 gives [1], which keeps the text "1" and the
    // number 1 apart.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

bool isOurHookObject(const QJsonValue &value)
{
    // Any command that mentions status_writer.py counts as ours, whatever folder it names, so
    // entries left by an old install are recognised too.
    return value.toObject().value(QStringLiteral("command")).toString().contains(QStringLiteral("status_writer.py"));
}

bool holdsOnlyOurHooks(const QJsonValue &entry)
{
    const QJsonArray hooks = entry.toObject().value(QStringLiteral("hooks")).toArray();
    // An entry counts as wholly ours only if it holds our command and every hook object in it is
    // ours; an entry shared with a user's hook fails the all_of, so its matcher is kept as user
    // content.
    return ClaudeSettingsFile::entryHoldsOurCommand(entry) && std::all_of(hooks.begin(), hooks.end(), isOurHookObject);
}

// Where install may put our entries into an empty list or object.
bool holdsOurEntries(const QString &path)
{
    // The empty path is the top-level object; mid(7) drops "/hooks/" (seven characters), so
    // "/hooks/Stop" is checked as the event "Stop". An empty object or list at these places is not
    // counted, because install may fill it.
    return path.isEmpty() || path == QStringLiteral("/hooks") || (path.startsWith(QStringLiteral("/hooks/"))
                                                && ClaudeSettingsFile::hookEvents().contains(path.mid(7)));
}

// Every value of the user's with its path (list positions left out), empty lists and objects
// included: what install and uninstall must keep. Our entries with their matchers and our hook
// objects in an entry shared with the user's are the installer's own and left out; the matcher
// of a shared entry is the user's.
void collectUserContent(const QJsonValue &value, const QString &path, QStringList &out)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Decided once per object, so that the matcher of an entry wholly ours is skipped while
        // its other keys are still walked.
        const bool ourEntry = holdsOnlyOurHooks(object);
        // Empty objects are recorded as "path={}" so that losing one counts as missing content;
        // the same holds for empty lists below.
        if (object.isEmpty() && !holdsOurEntries(path))
            out << path + QStringLiteral("={}");
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!(ourEntry && it.key() == QStringLiteral("matcher")))
                collectUserContent(it.value(), path + QLatin1Char('/') + it.key(), out);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (array.isEmpty() && !holdsOurEntries(path))
            out << path + QStringLiteral("=[]");
        for (const QJsonValue &element : array) {
            // Our hook objects and our wholly-own entries are skipped; a shared entry is walked,
            // and our hook objects inside it drop out one level down. Appending "[]" in place of
            // an index means moving an element does not count as a loss.
            if (!isOurHookObject(element) && !holdsOnlyOurHooks(element))
                collectUserContent(element, path + QStringLiteral("[]"), out);
        }
    } else {
        // For example, {"model": "opus"} yields the single item /model=["opus"].
        out << path + QLatin1Char('=') + scalarText(value);
    }
}

QStringList userContent(const QByteArray &content)
{
    QStringList out;
    // Content that is not a JSON object parses to an empty object here and yields an empty list.
    collectUserContent(QJsonDocument::fromJson(content).object(), QString(), out);
    return out;
}

// What of `before` is missing from `after`, counting repeated values.
QStringList missingUserContent(const QByteArray &before, const QByteArray &after)
{
    // removeOne takes out one copy per match, so repeats are counted: if before holds /a[]=[1]
    // twice and after holds it once, one copy is reported missing.
    QStringList remaining = userContent(after);
    QStringList missing;
    for (const QString &item : userContent(before)) {
        // An item of before that after lacks in this count is recorded as missing.
        if (!remaining.removeOne(item))
            missing << item;
    }
    return missing;
}

QByteArray currentEntries(const QString &scriptPath)
{
    // These are the entries install would write into a missing settings file for the given script
    // path; std::get throws std::bad_variant_access if withOurHooks returns its other alternative.
    return std::get<QByteArray>(ClaudeSettingsFile::withOurHooks(std::nullopt, scriptPath));
}

QByteArray edited(const QByteArray &content, const std::function<void(QJsonObject &hooks)> &edit)
{
    // The settings are reparsed and reserialised with toJson's indented layout, so edited content
    // never keeps the source's formatting.
    QJsonObject settings = QJsonDocument::fromJson(content).object();
    // The hooks object is copied out, edited and stored back, because editing the value that
    // toObject returns would not change settings.
    QJsonObject hooks = settings[QStringLiteral("hooks")].toObject();
    edit(hooks);
    settings[QStringLiteral("hooks")] = hooks;
    return QJsonDocument(settings).toJson();
}

} // namespace

// Each private slot is one test; a slot with a _data twin runs once per row, with init before it
// and cleanup after it.
class TestHookInstaller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void freshInstanceReportsNotInstalled();
    void checkFollowsTheScriptAndSettings_data();
    void checkFollowsTheScriptAndSettings();
    void checkAnnouncesEveryAssignmentInOrder();
    void fixtures_data();
    void fixtures();
    void installReportsAndAnnouncesSuccess();
    void updateReplacesAnOldScript();
    void installWithoutBundledScriptFails();
    void installingTwiceWritesTheSameText();
    void failedWriteLeavesFilesWhole_data();
    void failedWriteLeavesFilesWhole();
    void ourFilesAreReplacedNotWrittenThrough();
    void installsTheShippedScript();
    void commandsRunThroughTheShell_data();
    void commandsRunThroughTheShell();
    void uninstallRemovesEntriesBeforeScript();
    void uninstallWithoutSettingsRemovesTheScript();
    void uninstallLeavesSettingsWithoutOurEntriesAlone();
    void refusedInstallLeavesNothingBehind_data();
    void refusedInstallLeavesNothingBehind();
    void racingInstallersKeepEntriesAndScriptTogether();
    void missingInterpreterIsNamed();
    void unchangeablePlacesAreNamed_data();
    void unchangeablePlacesAreNamed();

private:
    void useHome(const QString &relativeHome);
    void writeScript(const QByteArray &content);
    void writeSettings(const QByteArray &content);
    // PATH with only a folder of its own, holding a "python3" when asked, executable or not.
    void usePathWithPython(bool present, bool executable = true);
    // The settings file under the current m_home; it follows useHome when a test switches homes.
    QString settingsFilePath() const { return m_home + QStringLiteral("/.claude/settings.json"); }
    // "event" or "event key=value" for each report so far, sorted.
    QStringList reportedEvents() const
    {
        // Sorted so that comparisons do not depend on the order in which reports arrive.
        QStringList events = m_reports;
        events.sort();
        return events;
    }
    // The place install copies the bundled script to, beside the settings file.
    QString scriptFilePath() const { return m_home + QStringLiteral("/.claude/hooks/status_writer.py"); }
    // Every file, folder and link under the home folder, with the size of each file.
    QStringList homeTree() const
    {
        QStringList entries;
        // Hidden is needed for .claude, and System lists broken links, so a dangling link left
        // behind would show up as a change.
        QDirIterator it(m_home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // A link is listed with its target and not its size, so a link replaced by a file, or
            // a file by a link, changes the tree.
            entries << info.filePath().mid(m_home.size()) + (info.isSymLink() ? QStringLiteral(" -> ") + info.symLinkTarget()
                                                                               : QStringLiteral(" %1").arg(info.size()));
        }
        entries.sort();
        return entries;
    }

    // Owns one temporary folder per test, under which resources, home, bin, dotfiles and the other
    // test files are made.
    std::unique_ptr<QTemporaryDir> m_root;
    // PATH as it was before the test; usePathWithPython replaces it entirely, and cleanup puts it
    // back.
    QByteArray m_path;
    QString m_home;
    // The resources folder holding the bundled script that install copies.
    QString m_resources;
    // One line per report from the shared HookInstallerReports, written by the lambdas connected
    // in init.
    QStringList m_reports;
    // The context object of the report connections; destroying it in cleanup disconnects them,
    // otherwise each init would add a further set and every report would be recorded once more per
    // earlier test.
    std::unique_ptr<QObject> m_listener;
};

void TestHookInstaller::init()
{
    // Saved before any test changes PATH, so cleanup can restore it.
    m_path = qgetenv("PATH");
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_resources = m_root->filePath(QStringLiteral("resources"));
    // The bundled script is CurrentScript unless a test overwrites it, so a fresh install counts
    // as compatible.
    TestFiles::write(m_resources + QStringLiteral("/hooks/status_writer.py"), CurrentScript);
    // Makes ResourceLocator look for the bundled script in this test's resources folder.
    ResourceLocator::setResourcesDirectoryOverride(m_resources);
    useHome(QStringLiteral("home"));

    m_reports.clear();
    m_listener = std::make_unique<QObject>();
    // The reports object is shared by all installers, so its signals reach the lambdas whichever
    // HookInstaller sends them.
    const HookInstallerReports &reports = HookInstallerReports::shared();
    connect(&reports, &HookInstallerReports::installationAttempted, m_listener.get(),
            [this] { m_reports << QStringLiteral("hook_installation_attempted"); });
    connect(&reports, &HookInstallerReports::installationCompleted, m_listener.get(), [this](bool hadExistingHooks) {
        m_reports << QStringLiteral("hook_installation_completed had_existing_hooks=%1")
                         .arg(hadExistingHooks ? QStringLiteral("true") : QStringLiteral("false"));
    });
    connect(&reports, &HookInstallerReports::installationFailed, m_listener.get(), [this](const QString &errorType) {
        m_reports << QStringLiteral("hook_installation_failed error_type=\"%1\"").arg(errorType);
    });
}

void TestHookInstaller::cleanup()
{
    qputenv("PATH", m_path);
    m_listener.reset();
    // An empty string clears the override, so the next test does not see this test's resources
    // folder.
    ResourceLocator::setResourcesDirectoryOverride(QString());
}

void TestHookInstaller::useHome(const QString &relativeHome)
{
    // Homes are made under m_root, so a home whose name holds shell characters is removed with the
    // rest of the temporary folder.
    m_home = m_root->filePath(relativeHome);
    QVERIFY(QDir().mkpath(m_home));
    // HookInstaller finds its paths through HOME, so it must be set before an installer is made.
    qputenv("HOME", QFile::encodeName(m_home));
}

void TestHookInstaller::writeScript(const QByteArray &content)
{
    TestFiles::write(scriptFilePath(), content);
}

void TestHookInstaller::writeSettings(const QByteArray &content)
{
    TestFiles::write(settingsFilePath(), content);
}

void TestHookInstaller::usePathWithPython(bool present, bool executable)
{
    const QString bin = m_root->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    // Removed first, so that a python3 left by an earlier call does not stay when present is
    // false.
    QFile::remove(bin + QStringLiteral("/python3"));
    if (present) {
        TestFiles::write(bin + QStringLiteral("/python3"), "#!/bin/sh\n");
        // Mode 0644 gives a python3 that exists but cannot be run, which the tests expect to be
        // treated like no interpreter.
        QCOMPARE(::chmod(QFile::encodeName(bin + QStringLiteral("/python3")).constData(), executable ? 0755 : 0644), 0);
    }
    // PATH is replaced, not extended, so a python3 elsewhere on the system cannot be found.
    qputenv("PATH", QFile::encodeName(bin));
}

void TestHookInstaller::freshInstanceReportsNotInstalled()
{
    writeScript(CurrentScript);
    writeSettings(currentEntries(scriptFilePath()));
    // Constructing an installer reads no files: with current files in place it still reports
    // NotInstalled and an empty message until checkInstallation runs.
    HookInstaller installer;
    QCOMPARE(installer.installationStatus(), InstallationStatus::NotInstalled);
    QCOMPARE(installer.statusMessage(), QString());
    QCOMPARE(installer.hookCompatibility(), HookCompatibility::NotInstalled);
    QCOMPARE(installer.settingsPath(), settingsFilePath());
    QCOMPARE(installer.hookScriptPath(), scriptFilePath());
    // The sessions folder sits under .purrview in the home folder, apart from .claude.
    QCOMPARE(installer.sessionsDirectoryPath(), m_home + QStringLiteral("/.purrview/sessions"));
    QCOMPARE(installer.manualConfigurationJSON(), ClaudeSettingsFile::manualConfigurationText());
}

void TestHookInstaller::checkFollowsTheScriptAndSettings_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<InstallationStatus>("status");
    QTest::addColumn<HookCompatibility>("compatibility");
    QTest::addColumn<QString>("message");

    const QByteArray current = currentEntries(m_root->filePath(QStringLiteral("home/.claude/hooks/status_writer.py")));
    // Given when the script exists but the settings are empty, broken, not an object, or lack the
    // base entries.
    const QString needUpdate = QStringLiteral("⚠️ Script exists but settings need update");
    // Given when our entries are present but lack a part that newer versions need.
    const QString outdated = QStringLiteral("⚠️ Hooks need updating for v0.4.2+ compatibility");
    const auto partial = InstallationStatus::PartiallyInstalled;

    QTest::newRow("no script") << NoFile << current << InstallationStatus::NotInstalled << HookCompatibility::NotInstalled
                               << QStringLiteral("❌ Hooks not installed");
    QTest::newRow("no settings") << CurrentScript << NoFile << partial << HookCompatibility::NotInstalled
                                 << QStringLiteral("⚠️ Script exists but settings.json not configured");
    // Empty text, truncated JSON, a top-level list and an object without hooks all fall under
    // needUpdate; each row name ends with its content, so the empty one is "unusable: ".
    for (const QByteArray &content : {QByteArray(), QByteArray("{"), QByteArray("[]"), QByteArray(R"({"model": "x"})")})
        QTest::newRow("unusable: " + content) << CurrentScript << content << partial << HookCompatibility::NotInstalled << needUpdate;
    // Removing PostToolUse leaves the entries counted as not configured, while removing
    // PermissionRequest below counts as outdated instead.
    QTest::newRow("only PreToolUse") << CurrentScript
                                     << edited(current, [](QJsonObject &hooks) { hooks.remove(QStringLiteral("PostToolUse")); })
                                     << partial << HookCompatibility::NotInstalled << needUpdate;
    QTest::newRow("current") << CurrentScript << current << InstallationStatus::Installed << HookCompatibility::Compatible
                             << QStringLiteral("✅ Hooks are installed and configured");
    // Current entries with an old script are Incompatible, so the script's content is checked as
    // well as the entries.
    QTest::newRow("script without idle_prompt") << OldScript << current << partial << HookCompatibility::Incompatible << outdated;
    QTest::newRow("no PermissionRequest")
        << CurrentScript << edited(current, [](QJsonObject &hooks) { hooks.remove(QStringLiteral("PermissionRequest")); })
        << partial << HookCompatibility::Incompatible << outdated;
    // The Notification entry without its matcher is also treated as outdated.
    QTest::newRow("Notification without matcher") << CurrentScript << edited(current, [](QJsonObject &hooks) {
        QJsonArray entries = hooks[QStringLiteral("Notification")].toArray();
        QJsonObject entry = entries[0].toObject();
        entry.remove(QStringLiteral("matcher"));
        entries[0] = entry;
        hooks[QStringLiteral("Notification")] = entries;
    }) << partial << HookCompatibility::Incompatible << outdated;
}

void TestHookInstaller::checkFollowsTheScriptAndSettings()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, settings);
    QFETCH(InstallationStatus, status);
    QFETCH(HookCompatibility, compatibility);
    QFETCH(QString, message);
    // A NoFile row leaves that file missing.
    if (script != NoFile)
        writeScript(script);
    if (settings != NoFile)
        writeSettings(settings);

    HookInstaller installer;
    // Status, compatibility and message change only through this call.
    installer.checkInstallation();
    QCOMPARE(installer.installationStatus(), status);
    QCOMPARE(installer.hookCompatibility(), compatibility);
    QCOMPARE(installer.statusMessage(), message);
}

void TestHookInstaller::checkAnnouncesEveryAssignmentInOrder()
{
    writeScript(CurrentScript);
    writeSettings(currentEntries(scriptFilePath()));
    HookInstaller installer;
    QStringList order;
    // Each connection records one name, so order shows the sequence of the change signals.
    connect(&installer, &HookInstaller::hookCompatibilityChanged, this, [&] { order << QStringLiteral("compatibility"); });
    connect(&installer, &HookInstaller::installationStatusChanged, this, [&] { order << QStringLiteral("status"); });
    connect(&installer, &HookInstaller::statusMessageChanged, this, [&] { order << QStringLiteral("message"); });

    installer.checkInstallation();
    installer.checkInstallation();
    // The second call finds the same state yet emits all three signals again, in the same order: a
    // signal follows every assignment, not only every change.
    QCOMPARE(order, QStringList({"compatibility", "status", "message", "compatibility", "status", "message"}));
}

void TestHookInstaller::fixtures_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("checkMessage");
    // Whether install succeeds on these settings; when it fails the file must be left byte for
    // byte.
    QTest::addColumn<bool>("installs");
    // Whether uninstall succeeds after the install attempt.
    QTest::addColumn<bool>("uninstalls");
    // For a refused file: what the failure says is wrong and where.
    QTest::addColumn<QString>("problem");

    const QString script = m_root->filePath(QStringLiteral("home/.claude/hooks/status_writer.py"));
    const QByteArray current = currentEntries(script);
    const QString notConfigured = QStringLiteral("⚠️ Script exists but settings.json not configured");
    const QString needUpdate = QStringLiteral("⚠️ Script exists but settings need update");
    const QString outdated = QStringLiteral("⚠️ Hooks need updating for v0.4.2+ compatibility");
    const QString installed = QStringLiteral("✅ Hooks are installed and configured");
    // The user's own hooks: PreToolUse, which our entries also use, and UserPromptSubmit, which
    // they do not.
    const QByteArray otherHooks = R"({"hooks": {
        "PreToolUse": [{"matcher": "Bash", "hooks": [{"type": "command", "command": "lint.sh", "timeout": 30}]}],
        "UserPromptSubmit": [{"hooks": [{"type": "command", "command": "log.sh"}]}]}})";

    // With no settings file at all the check message is notConfigured, unlike the empty file and
    // the empty object that follow.
    QTest::newRow("none") << NoFile << notConfigured << true << true << QString();
    QTest::newRow("empty file") << QByteArray() << needUpdate << true << true << QString();
    QTest::newRow("empty object") << QByteArray("{}") << needUpdate << true << true << QString();
    QTest::newRow("other settings only")
        << QByteArray(R"j({"model": "opus", "env": {"API_KEY": "s3cret"}, "permissions": {"allow": ["Bash(ls:*)"], "deny": []}})j")
        << needUpdate << true << true << QString();
    QTest::newRow("other hooks on same and other events") << otherHooks << needUpdate << true << true << QString();
    QTest::newRow("our entries current") << current << installed << true << true << QString();
    // A user's entry placed before ours in Stop still counts as installed, so our entry is found
    // at any position in the list.
    QTest::newRow("our entries after other hooks") << edited(current, [](QJsonObject &hooks) {
        QJsonArray stop = hooks[QStringLiteral("Stop")].toArray();
        stop.prepend(QJsonObject{{QStringLiteral("hooks"), QJsonArray{QJsonObject{{QStringLiteral("command"), QStringLiteral("say done")}}}}});
        hooks[QStringLiteral("Stop")] = stop;
    }) << installed << true << true << QString();
    QTest::newRow("missing PermissionRequest")
        << edited(current, [](QJsonObject &hooks) { hooks.remove(QStringLiteral("PermissionRequest")); }) << outdated << true << true << QString();
    QTest::newRow("Notification matcher not *") << edited(current, [](QJsonObject &hooks) {
        QJsonArray entries = hooks[QStringLiteral("Notification")].toArray();
        QJsonObject entry = entries[0].toObject();
        entry[QStringLiteral("matcher")] = QStringLiteral("Bash");
        entries[0] = entry;
        hooks[QStringLiteral("Notification")] = entries;
    }) << outdated << true << true << QString();
    // A user's hook added inside our PreToolUse entry makes the entry shared; it still counts as
    // installed, and install and uninstall must keep audit.sh.
    QTest::newRow("user hook in our entry") << edited(current, [](QJsonObject &hooks) {
        QJsonArray entries = hooks[QStringLiteral("PreToolUse")].toArray();
        QJsonObject entry = entries[0].toObject();
        QJsonArray inner = entry[QStringLiteral("hooks")].toArray();
        inner.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("command")}, {QStringLiteral("command"), QStringLiteral("audit.sh")}});
        entry[QStringLiteral("hooks")] = inner;
        entries[0] = entry;
        hooks[QStringLiteral("PreToolUse")] = entries;
    }) << installed << true << true << QString();
    // Two identical old entries under an old path: install and uninstall both succeed and must
    // leave no status_writer.py behind.
    QTest::newRow("two old entries of ours") << QByteArray(R"({"hooks": {"PreToolUse": [
        {"hooks": [{"type": "command", "command": "python3 /old/status_writer.py PreToolUse"}]},
        {"hooks": [{"type": "command", "command": "python3 /old/status_writer.py PreToolUse"}]}],
        "PostToolUse": [{"hooks": [{"type": "command", "command": "python3 /old/status_writer.py PostToolUse"}]}]}})")
                                             << outdated << true << true << QString();
    // FutureEvent holds an object, not a list, yet install succeeds, while the "event an object"
    // row below fails for Stop; only the known events are held to the list shape. Keys such as
    // note, label and extra must all survive.
    QTest::newRow("unknown keys at every level") << QByteArray(R"({"zeta": {"nested": [1, {"deep": null}]},
        "hooks": {"FutureEvent": {"odd": true},
                  "Stop": [{"note": "mine", "hooks": [{"type": "command", "command": "say", "extra": [false]}]}],
                  "PreToolUse": [{"matcher": "*", "label": "ours", "hooks": [{"type": "command", "command": "python3 x/status_writer.py PreToolUse"}]}],
                  "PostToolUse": [{"matcher": "*", "hooks": [{"type": "command", "command": "python3 x/status_writer.py PostToolUse"}]}]}})")
                                                 << outdated << true << true << QString();
    // A number beyond 32 bits, a fraction, an exponent and escaped text must come through install
    // and uninstall as the same values.
    QTest::newRow("text, numbers, escapes") << QByteArray(R"({"name": "Zoë ✓ \"q\" \\ /", "n": 12345678901, "f": 0.1, "neg": -2.5e-8, "t": true})")
                                            << needUpdate << true << true << QString();
    QTest::newRow("comment") << QByteArray("{\n  // mine\n  \"model\": \"opus\"\n}") << needUpdate << false << false << QStringLiteral("not valid JSON (line 2");
    QTest::newRow("trailing comma") << QByteArray(R"({"model": "opus", "env": {"A": "1",},})") << needUpdate << false << false << QStringLiteral("not valid JSON (line 1");
    // A top-level list stops install, but uninstall succeeds: the shape rows with uninstalls true
    // hold nothing of ours to take out.
    QTest::newRow("top-level list") << QByteArray(R"([{"model": "opus"}])") << needUpdate << false << true << QStringLiteral("the top level is a list, not an object");
    // JSON all the same: called what it is, not invalid.
    QTest::newRow("bare null") << QByteArray("null") << needUpdate << false << false << QStringLiteral("the top level is null, not an object");
    // A bare scalar at the top level makes uninstall fail as well, unlike a list.
    QTest::newRow("bare number") << QByteArray("42\n") << needUpdate << false << false << QStringLiteral("the top level is a number, not an object");
    QTest::newRow("bare text") << QByteArray(R"("text")") << needUpdate << false << false << QStringLiteral("the top level is a text, not an object");
    QTest::newRow("bare true") << QByteArray(" true ") << needUpdate << false << false << QStringLiteral("the top level is true or false, not an object");
    QTest::newRow("hooks a list") << QByteArray(R"({"model": "opus", "hooks": [{"Stop": []}]})") << needUpdate << false << true << QStringLiteral(".hooks is a list, not an object");
    // Paths in the problem are written from the root, such as .hooks.Stop[0], so the user can find
    // the value.
    QTest::newRow("event list with text") << QByteArray(R"({"hooks": {"Stop": ["say"], "PreToolUse": []}})") << needUpdate << false << true << QStringLiteral(".hooks.Stop[0] is a text, not an entry object");
    // An old command of ours sharing an entry with the user's lint.sh under the matcher Bash: the
    // lint.sh hook and the Bash matcher must survive both install and uninstall.
    QTest::newRow("old command sharing the user's entry") << QByteArray(R"({"hooks": {"PreToolUse": [{"matcher": "Bash", "hooks": [
        {"type": "command", "command": "python3 /home/old/.claude/hooks/status_writer.py PreToolUse"},
        {"type": "command", "command": "lint.sh"}]}]}})") << needUpdate << true << true << QString();
    QTest::newRow("years-old settings with many hooks") << yearsOldSettings() << outdated << true << true << QString();
    QTest::newRow("hooks null") << QByteArray(R"({"model": "opus", "hooks": null})") << needUpdate << false << true
                                << QStringLiteral(".hooks is null, not an object");
    QTest::newRow("event an object") << QByteArray(R"({"hooks": {"Stop": {"hooks": [{"type": "command", "command": "say"}]}}})")
                                     << needUpdate << false << true << QStringLiteral(".hooks.Stop is an object, not a list of entries");
    // 1e400 is beyond the range of a double; the message quotes the literal where it starts, at
    // column 23, counted from 1, after the 22 characters of {"cleanupPeriodDays": and a space.
    QTest::newRow("number out of range") << QByteArray(R"({"cleanupPeriodDays": 1e400, "model": "opus"})") << needUpdate << false
                                         << false << QStringLiteral("the number 1e400 at line 1, column 23");
    QTest::newRow("event written twice") << QByteArray(R"({"hooks": {"Stop": [{"hooks": [{"type": "command", "command": "first.sh"}]}],
        "Stop": [{"hooks": [{"type": "command", "command": "second.sh"}]}]}})")
                                         << needUpdate << false << false << QStringLiteral("\"Stop\" in .hooks, again at line 2, column 9");
    // mid(1) drops the opening brace of current, so the env member with "A" twice is spliced in
    // before our entries; the check calls this installed, but install and uninstall refuse the
    // duplicate.
    QTest::newRow("key twice beside our entries") << R"({"env": {"A": "1", "A": "2"},)" + current.mid(1)
                                                  << installed << false << false << QStringLiteral("\"A\" in .env");
    QTest::newRow("top-level key twice, once escaped") << QByteArray(R"({"model": "a", "mo\u0064el": "b"})") << needUpdate
                                                       << false << false << QStringLiteral("\"model\" in the top level");
}

void TestHookInstaller::fixtures()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, checkMessage);
    QFETCH(bool, installs);
    QFETCH(bool, uninstalls);
    QFETCH(QString, problem);

    // Every file sits behind a symbolic link, as dotfile managers keep it, and is private.
    const QString target = m_root->filePath(QStringLiteral("dotfiles/claude-settings.json"));
    // Both folders are made even for the NoFile row, so .claude exists in every row.
    QVERIFY(QDir().mkpath(QFileInfo(target).path()) && QDir().mkpath(QFileInfo(settingsFilePath()).path()));
    if (settings != NoFile) {
        TestFiles::write(target, settings);
        // The target is private so that the test can show install keeps its mode and gives the
        // backup the same mode.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        // The settings path becomes a link to the target, so install has to write through the
        // link.
        QVERIFY(QFile::link(target, settingsFilePath()));
    }
    // The script is in place in every row, so the check message depends only on the settings.
    writeScript(CurrentScript);

    HookInstaller installer;
    installer.checkInstallation();
    QCOMPARE(installer.statusMessage(), checkMessage);

    const auto installFailure = installer.install();
    // install returns an empty optional on success and a failure otherwise.
    QCOMPARE(!installFailure, installs);
    // Through a link, the content lands in the link's target; with no file at first, install
    // creates the settings file itself.
    const QString written = settings == NoFile ? settingsFilePath() : target;
    const QByteArray afterInstall = readAll(written);
    if (!installs) {
        QCOMPARE(installFailure->error(), HookInstallerError::InvalidSettingsJSON);
        QVERIFY2(installFailure->localizedDescription().contains(problem), qPrintable(installFailure->localizedDescription()));
        // A refused install leaves the installer in the Error state and the message prefixed as a
        // failed installation.
        QCOMPARE(installer.installationStatus(), InstallationStatus::Error);
        QVERIFY(installer.statusMessage().startsWith(QStringLiteral("❌ Installation failed: ")));
        // A refused install leaves the file exactly as it was and writes no backup.
        QCOMPARE(afterInstall, settings);
        QVERIFY(!QFile::exists(installer.settingsBackupPath()));
    } else {
        // For the NoFile row the backup does not exist and readAll returns NoFile, so it still
        // equals settings.
        QCOMPARE(missingUserContent(settings, afterInstall), QStringList());
        QCOMPARE(readAll(installer.settingsBackupPath()), settings);
        installer.checkInstallation();
        QCOMPARE(installer.statusMessage(), QStringLiteral("✅ Hooks are installed and configured"));
        // An update over our own result changes nothing more.
        QVERIFY(!installer.install());
        QCOMPARE(readAll(written), afterInstall);
    }
    if (settings != NoFile) {
        // Writing through the link keeps the link in place and keeps the target's mode at 0600.
        QVERIFY(QFileInfo(settingsFilePath()).isSymLink());
        QCOMPARE(mode(target), 0600);
        if (installs)
            QCOMPARE(mode(installer.settingsBackupPath()), 0600);
    }

    const auto uninstallFailure = installer.uninstall();
    QCOMPARE(!uninstallFailure, uninstalls);
    const QByteArray afterUninstall = readAll(written);
    // The script is removed exactly when uninstall succeeds; a refused uninstall keeps it.
    QCOMPARE(QFile::exists(scriptFilePath()), !uninstalls);
    if (uninstalls) {
        QCOMPARE(installer.statusMessage(), QStringLiteral("🗑️ Hooks uninstalled"));
        if (installs)
            QVERIFY2(!afterUninstall.contains("status_writer.py"), afterUninstall.constData());
    } else {
        QVERIFY(installer.statusMessage().startsWith(QStringLiteral("❌ Uninstall failed: ")));
        // A refused uninstall leaves the content install wrote.
        QCOMPARE(afterUninstall, afterInstall);
    }
    if (installs || uninstalls)
        QCOMPARE(missingUserContent(settings, afterUninstall), QStringList());
    else
        QCOMPARE(afterUninstall, settings);
}

void TestHookInstaller::installReportsAndAnnouncesSuccess()
{
    HookInstaller installer;
    QSignalSpy posted(&NotificationCenter::shared(), &NotificationCenter::posted);
    QStringList seen;
    // Reading statusMessage when the notification is posted shows that the message is set before
    // the post.
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, &installer,
            [&] { seen << installer.statusMessage(); });

    QVERIFY(!installer.install());
    QCOMPARE(installer.installationStatus(), InstallationStatus::Installed);
    QCOMPARE(installer.statusMessage(), QStringLiteral("✅ Successfully installed hooks!"));
    // install sets the status and message, but compatibility stays as it was until the next
    // checkInstallation.
    QCOMPARE(installer.hookCompatibility(), HookCompatibility::NotInstalled);
    QCOMPARE(seen, QStringList{QStringLiteral("✅ Successfully installed hooks!")});
    QCOMPARE(posted.takeFirst().at(0).toString(), QStringLiteral("HookStatusChanged"));
    QCOMPARE(readAll(scriptFilePath()), CurrentScript);
    // The script is installed as executable for everyone and writable by the owner.
    QCOMPARE(mode(scriptFilePath()), 0755);
    QVERIFY(QFileInfo(installer.sessionsDirectoryPath()).isDir());
    // With no settings file before install there was nothing to back up, so no backup exists.
    QVERIFY(!QFile::exists(installer.settingsBackupPath()));

    QVERIFY(!installer.install());
    // QTRY_COMPARE keeps processing events until the lists match, so reports delivered through the
    // event loop are counted; the second install finds hooks and reports had_existing_hooks=true.
    QTRY_COMPARE(reportedEvents(), QStringList({"hook_installation_attempted", "hook_installation_attempted",
                                                "hook_installation_completed had_existing_hooks=false",
                                                "hook_installation_completed had_existing_hooks=true"}));

    QVERIFY(!installer.uninstall());
    QCOMPARE(installer.installationStatus(), InstallationStatus::NotInstalled);
    // Across the two installs and the uninstall, two notifications were posted.
    QCOMPARE(posted.size(), 2);
    // uninstall adds no report to the four from the installs.
    QCOMPARE(reportedEvents().size(), 4);
}

void TestHookInstaller::updateReplacesAnOldScript()
{
    writeScript(OldScript);
    writeSettings(currentEntries(scriptFilePath()));
    HookInstaller installer;
    installer.checkInstallation();
    QCOMPARE(installer.statusMessage(), QStringLiteral("⚠️ Hooks need updating for v0.4.2+ compatibility"));

    // Install over the old script succeeds, and the check then finds it current.
    QVERIFY(!installer.install());
    QCOMPARE(readAll(scriptFilePath()), CurrentScript);
    installer.checkInstallation();
    QCOMPARE(installer.installationStatus(), InstallationStatus::Installed);
    QCOMPARE(installer.hookCompatibility(), HookCompatibility::Compatible);
}

void TestHookInstaller::installWithoutBundledScriptFails()
{
    // The override names a folder that is never created, so no bundled script is found.
    ResourceLocator::setResourcesDirectoryOverride(m_root->filePath(QStringLiteral("empty")));
    writeSettings(R"({"model": "opus"})");
    HookInstaller installer;
    QSignalSpy posted(&NotificationCenter::shared(), &NotificationCenter::posted);

    const auto failure = installer.install();
    QVERIFY(failure);
    QCOMPARE(failure->error(), HookInstallerError::ScriptNotFoundInBundle);
    QCOMPARE(installer.installationStatus(), InstallationStatus::Error);
    QCOMPARE(installer.statusMessage(), QStringLiteral("❌ Installation failed: ") + failure->localizedDescription());
    QTRY_COMPARE(reportedEvents(), QStringList({"hook_installation_attempted",
                                                "hook_installation_failed error_type=\"scriptNotFoundInBundle\""}));
    // A failed install posts no notification and leaves the settings untouched.
    QCOMPARE(posted.size(), 0);
    QCOMPARE(readAll(settingsFilePath()), QByteArray(R"({"model": "opus"})"));
}

void TestHookInstaller::installingTwiceWritesTheSameText()
{
    writeSettings(R"({"model": "opus"})");
    HookInstaller installer;
    // The first install turns the settings into our layout, with the entries added.
    QVERIFY(!installer.install());
    const QByteArray first = readAll(settingsFilePath());
    QVERIFY(!installer.install());
    QCOMPARE(readAll(settingsFilePath()), first);
    // The second install writes the same text, and its backup is the first install's output, so
    // repeated installs do not build up changes.
    QCOMPARE(readAll(installer.settingsBackupPath()), first);
}

void TestHookInstaller::failedWriteLeavesFilesWhole_data()
{
    // 0 keeps the bundled CurrentScript; a larger size replaces it with that many bytes.
    QTest::addColumn<int>("bundledScriptSize");
    QTest::addColumn<bool>("hadScript");
    QTest::addColumn<QString>("failingFile");

    // The limit lets the old files and the backup through but not the new script or settings.
    QTest::newRow("settings, over an old script") << 0 << true << QStringLiteral("settings.json");
    QTest::newRow("settings, first install") << 0 << false << QStringLiteral("settings.json");
    // A 4096-byte script is over the 1024-byte limit, so copying the script fails.
    QTest::newRow("script") << 4096 << true << QStringLiteral("hooks/status_writer.py");
}

// Whatever step fails, the files are as the install found them: no new script without entries.
void TestHookInstaller::failedWriteLeavesFilesWhole()
{
    QFETCH(int, bundledScriptSize);
    QFETCH(bool, hadScript);
    QFETCH(QString, failingFile);
    if (bundledScriptSize)
        TestFiles::write(m_resources + QStringLiteral("/hooks/status_writer.py"), QByteArray(bundledScriptSize, '#'));
    const QByteArray original = R"({"model": "opus"})";
    writeSettings(original);
    if (hadScript)
        writeScript(OldScript);
    const QStringList before = homeTree();
    HookInstaller installer;
    std::optional<HookInstallerFailure> failure;
    {
        // The limit lasts only for the braces, so the checks after install write without it.
        FileSizeLimit limit(1024);
        failure = installer.install();
    }
    QVERIFY(failure);
    // File system failures are typed in snake case, unlike the camel-case types of other failures.
    QCOMPARE(failure->errorType(), QStringLiteral("file_system_error"));
    QVERIFY2(failure->localizedDescription().contains(failingFile), qPrintable(failure->localizedDescription()));
    QCOMPARE(installer.installationStatus(), InstallationStatus::Error);
    QTRY_VERIFY(reportedEvents().contains(QStringLiteral("hook_installation_failed error_type=\"file_system_error\"")));
    QCOMPARE(readAll(settingsFilePath()), original);
    QCOMPARE(readAll(scriptFilePath()), hadScript ? OldScript : NoFile);
    // The tree is unchanged: no temporary file, backup, lock or hooks folder is left, and no new
    // script stands without its entries.
    QCOMPARE(homeTree(), before);
}

void TestHookInstaller::ourFilesAreReplacedNotWrittenThrough()
{
    // Links in place of the script and the backup are replaced; the files they pointed at stay.
    const QString elsewhere = m_root->filePath(QStringLiteral("elsewhere"));
    TestFiles::write(elsewhere + QStringLiteral("/script"), OldScript);
    TestFiles::write(elsewhere + QStringLiteral("/backup"), "keep");
    writeSettings("{}");
    QVERIFY(QDir().mkpath(QFileInfo(scriptFilePath()).path()));
    QVERIFY(QFile::link(elsewhere + QStringLiteral("/script"), scriptFilePath()));
    HookInstaller installer;
    // The backup path is known before install runs, so a link can be planted where the backup will
    // go.
    QVERIFY(QFile::link(elsewhere + QStringLiteral("/backup"), installer.settingsBackupPath()));

    QVERIFY(!installer.install());
    // Neither place is still a link after install; each is now a regular file of its own.
    QVERIFY(!QFileInfo(scriptFilePath()).isSymLink());
    QVERIFY(!QFileInfo(installer.settingsBackupPath()).isSymLink());
    QCOMPARE(readAll(scriptFilePath()), CurrentScript);
    // The backup holds the settings as they were ({}), not the linked file's "keep".
    QCOMPARE(readAll(installer.settingsBackupPath()), QByteArray("{}"));
    QCOMPARE(readAll(elsewhere + QStringLiteral("/script")), OldScript);
    QCOMPARE(readAll(elsewhere + QStringLiteral("/backup")), QByteArray("keep"));
}

void TestHookInstaller::installsTheShippedScript()
{
    // Clearing the override makes install copy the script that ships with the program, and the
    // check must accept it as current.
    ResourceLocator::setResourcesDirectoryOverride(QString());
    HookInstaller installer;
    QVERIFY(!installer.install());
    installer.checkInstallation();
    QCOMPARE(installer.installationStatus(), InstallationStatus::Installed);
    QCOMPARE(installer.hookCompatibility(), HookCompatibility::Compatible);
}

void TestHookInstaller::commandsRunThroughTheShell_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("quoted");

    QTest::newRow("ordinary") << QStringLiteral("alice") << false;
    // Each of these home names holds characters the shell treats specially, so the command has to
    // quote the script path.
    QTest::newRow("space") << QStringLiteral("Alice Smith") << true;
    QTest::newRow("quote") << QStringLiteral("o'brien") << true;
    QTest::newRow("dollar and backtick") << QStringLiteral("$HOME`id`") << true;
    QTest::newRow("semicolon and glob") << QStringLiteral("a;b*") << true;
}

void TestHookInstaller::commandsRunThroughTheShell()
{
    QFETCH(QString, home);
    QFETCH(bool, quoted);
    // The new home gets a name that the shell would split, expand or run if left unquoted.
    useHome(home);
    // A stand-in python3 that records the arguments the shell gave it.
    const QString bin = m_root->filePath(QStringLiteral("bin"));
    const QString record = m_root->filePath(QStringLiteral("arguments"));
    // The script writes each argument it receives on a line of its own into the file named by
    // RECORD.
    TestFiles::write(bin + QStringLiteral("/python3"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$RECORD\"\n");
    // Owner read and execute are enough for /bin/sh to run it by name.
    QVERIFY(QFile::setPermissions(bin + QStringLiteral("/python3"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    HookInstaller installer;
    QVERIFY(!installer.install());
    const QJsonObject hooks = QJsonDocument::fromJson(readAll(settingsFilePath()))[QStringLiteral("hooks")].toObject();
    // One entry list for each of the seven hook events.
    QCOMPARE(hooks.size(), 7);
    for (const QString &event : ClaudeSettingsFile::hookEvents()) {
        // The first hook of the first entry of each event is our command.
        const QString command = hooks[event][0][QStringLiteral("hooks")][0][QStringLiteral("command")].toString();
        if (!quoted)
            QCOMPARE(command, QStringLiteral("python3 ") + scriptFilePath() + QLatin1Char(' ') + event);
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // bin comes first on PATH, so python3 resolves to the recording script.
        environment.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
        environment.insert(QStringLiteral("RECORD"), record);
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.exitCode(), 0);
        // Exactly two arguments must arrive, the whole script path and the event; "Alice Smith"
        // split by the shell would give three lines.
        QCOMPARE(QString::fromUtf8(readAll(record)), scriptFilePath() + QLatin1Char('\n') + event + QLatin1Char('\n'));
    }
    installer.checkInstallation();
    QCOMPARE(installer.installationStatus(), InstallationStatus::Installed);
}

void TestHookInstaller::uninstallRemovesEntriesBeforeScript()
{
    HookInstaller installer;
    QVERIFY(!installer.install());
    // The appended comma makes the installed settings invalid JSON.
    const QByteArray broken = readAll(settingsFilePath()) + ",";
    writeSettings(broken);
    QSignalSpy posted(&NotificationCenter::shared(), &NotificationCenter::posted);

    const auto failure = installer.uninstall();
    QVERIFY(failure);
    QCOMPARE(failure->error(), HookInstallerError::InvalidSettingsJSON);
    QCOMPARE(installer.installationStatus(), InstallationStatus::Error);
    QCOMPARE(installer.statusMessage(), QStringLiteral("❌ Uninstall failed: ") + failure->localizedDescription());
    // Entries are removed before the script, so when the entries cannot be removed the script
    // stays and no entry is left pointing at a missing file.
    QVERIFY(QFile::exists(scriptFilePath()));
    QCOMPARE(readAll(settingsFilePath()), broken);
    QCOMPARE(posted.size(), 0);
    // Only the two reports from the install: uninstall sends none.
    QTRY_COMPARE(reportedEvents().size(), 2);
}

void TestHookInstaller::uninstallWithoutSettingsRemovesTheScript()
{
    writeScript(CurrentScript);
    HookInstaller installer;
    QVERIFY(!installer.uninstall());
    QVERIFY(!QFile::exists(scriptFilePath()));
    // Uninstall does not create a settings file when none exists.
    QVERIFY(!QFile::exists(settingsFilePath()));
    QCOMPARE(installer.installationStatus(), InstallationStatus::NotInstalled);
    QCOMPARE(installer.statusMessage(), QStringLiteral("🗑️ Hooks uninstalled"));
}

void TestHookInstaller::uninstallLeavesSettingsWithoutOurEntriesAlone()
{
    // The uneven spacing would show any rewrite, since uninstall must leave a file without our
    // entries byte for byte.
    const QByteArray mine = "{\"model\":\"opus\",   \"hooks\": {\"Stop\": [{\"hooks\": [{\"command\": \"say done\"}]}]}}";
    writeSettings(mine);
    writeScript(CurrentScript);
    HookInstaller installer;
    QVERIFY(!installer.uninstall());
    QCOMPARE(readAll(settingsFilePath()), mine);
    // A file left unchanged gets no backup.
    QVERIFY(!QFile::exists(installer.settingsBackupPath()));
    QVERIFY(!QFile::exists(scriptFilePath()));
    QCOMPARE(installer.statusMessage(), QStringLiteral("🗑️ Hooks uninstalled"));
}

void TestHookInstaller::refusedInstallLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("errorType");

    QTest::newRow("settings with a comment") << QStringLiteral("comment") << QStringLiteral("invalidSettingsJSON");
    QTest::newRow("settings a folder") << QStringLiteral("folder") << QStringLiteral("file_system_error");
    QTest::newRow(".claude a file") << QStringLiteral("claude file") << QStringLiteral("file_system_error");
    QTest::newRow("settings a link into a missing folder") << QStringLiteral("dangling link") << QStringLiteral("file_system_error");
    QTest::newRow("no bundled script, no .claude yet") << QStringLiteral("no script") << QStringLiteral("scriptNotFoundInBundle");
    QTest::newRow("settings a link to itself") << QStringLiteral("link to itself") << QStringLiteral("file_system_error");
    QTest::newRow("settings a loop of two links") << QStringLiteral("loop of links") << QStringLiteral("file_system_error");
    QTest::newRow("no python3 on the PATH") << QStringLiteral("no python") << QStringLiteral("interpreterNotFound");
}

// Whether the settings can be read, edited and written, and whether there is a script to
// install, is known before anything is made; what was made for the lock goes again.
void TestHookInstaller::refusedInstallLeavesNothingBehind()
{
    QFETCH(QString, shape);
    QFETCH(QString, errorType);
    const QString claude = m_home + QStringLiteral("/.claude");
    if (shape == QStringLiteral("comment")) {
        writeSettings("{\n  // mine\n  \"model\": \"opus\"\n}");
    } else if (shape == QStringLiteral("folder")) {
        // A folder stands where the settings file should be.
        QVERIFY(QDir().mkpath(settingsFilePath()));
    } else if (shape == QStringLiteral("claude file")) {
        // A file stands where the .claude folder should be, so nothing can be made inside it.
        TestFiles::write(claude, "not a folder");
    } else if (shape == QStringLiteral("dangling link")) {
        QVERIFY(QDir().mkpath(claude));
        // The link's target lies in a folder that does not exist.
        QVERIFY(QFile::link(m_root->filePath(QStringLiteral("dotfiles/claude/settings.json")), settingsFilePath()));
    } else if (shape == QStringLiteral("link to itself")) {
        QVERIFY(QDir().mkpath(claude));
        // A link that points at itself can never be resolved.
        QVERIFY(QFile::link(settingsFilePath(), settingsFilePath()));
    } else if (shape == QStringLiteral("loop of links")) {
        QVERIFY(QDir().mkpath(claude));
        // settings.json and other.json point at each other.
        QVERIFY(QFile::link(claude + QStringLiteral("/other.json"), settingsFilePath()));
        QVERIFY(QFile::link(settingsFilePath(), claude + QStringLiteral("/other.json")));
    } else if (shape == QStringLiteral("no python")) {
        usePathWithPython(false);
    } else {
        // The override names a folder that is never created; with no .claude yet, the refusal must
        // not leave an empty .claude behind.
        ResourceLocator::setResourcesDirectoryOverride(m_root->filePath(QStringLiteral("empty")));
    }
    // Taken after the setup, so only what install makes or removes counts.
    const QStringList before = homeTree();

    HookInstaller installer;
    const auto failure = installer.install();
    QVERIFY(failure);
    QCOMPARE(failure->errorType(), errorType);
    QCOMPARE(installer.installationStatus(), InstallationStatus::Error);
    // Nothing new remains in the home folder.
    QCOMPARE(homeTree(), before);
    installer.checkInstallation();
    // After a refused install the check says the hooks are not installed.
    QCOMPARE(installer.statusMessage(), QStringLiteral("❌ Hooks not installed"));
    // A link that never reaches a file holds nothing of ours to take out, and stays.
    if (shape.startsWith(QStringLiteral("link to")) || shape.startsWith(QStringLiteral("loop"))) {
        // Uninstall over a link that never resolves succeeds and leaves the link alone.
        QVERIFY(!installer.uninstall());
        QCOMPARE(homeTree(), before);
    }
}

// Installers in several processes at once, each installing or uninstalling at random. Between
// any two steps the settings file is whole JSON, and under the installers' lock the entries and
// the script are there together or not at all; no step fails, and the user's own settings stay.
void TestHookInstaller::racingInstallersKeepEntriesAndScriptTogether()
{
    const QByteArray original = yearsOldSettings();
    // Reading the fixture must have worked, or the race would run on an empty file.
    QVERIFY(!original.isEmpty());
    writeSettings(original);
    // Its old entries lack their script until an install brings the two together.
    QVERIFY(!HookInstaller().install());
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 4; ++i) {
        auto &worker = workers.emplace_back(std::make_unique<QProcess>());
        // Five arguments after the program name give argc 6, which main requires: the home, the
        // resources folder, 25 rounds, and a seed that differs for each worker.
        worker->start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(RaceWorkerOption), m_home, m_resources, QStringLiteral("25"), QString::number(i)});
        QVERIFY(worker->waitForStarted());
    }
    const auto running = [&] {
        return std::any_of(workers.begin(), workers.end(), [](const auto &worker) { return worker->state() != QProcess::NotRunning; });
    };
    int looks = 0;
    do {
        // The settings are read without the lock, so every step of a worker must leave whole JSON
        // on disk.
        QVERIFY(QJsonDocument::fromJson(readAll(settingsFilePath())).isObject());
        // The same lock file the installers take beside the settings, so that under it no
        // installer is between steps.
        QLockFile lock(settingsFilePath() + QStringLiteral(".purrview-lock"));
        const QDeadlineTimer deadline(20000);
        bool locked = false;
        // Polls with tryLock(0) for up to 20 s rather than blocking, then fails if the lock was
        // never obtained.
        while (!(locked = lock.tryLock(0)) && !deadline.hasExpired())
            QThread::msleep(5);
        QVERIFY(locked);
        const auto hooks = ClaudeSettingsFile::hooksObject(readAll(settingsFilePath()));
        const bool entries = hooks && ClaudeSettingsFile::eventHoldsOurCommand(*hooks, QStringLiteral("PreToolUse"));
        // Our entries exist exactly when the script does.
        QCOMPARE(entries, QFileInfo::exists(scriptFilePath()));
        lock.unlock();
        ++looks;
        // A short wait on each worker paces the loop and lets finished workers change state, so
        // running() sees them stop.
        for (const auto &worker : workers)
            worker->waitForFinished(2);
    } while (running());

    for (const auto &worker : workers) {
        // A worker writes a failure's description to stderr and exits 1, so empty stderr and exit
        // code 0 mean that none of its rounds failed.
        QCOMPARE(QString::fromLocal8Bit(worker->readAllStandardError()), QString());
        QCOMPARE(worker->exitCode(), 0);
    }
    // More than one look, so the checks ran while workers were still active.
    QVERIFY(looks > 1);
    // Whatever mix of installs and uninstalls came last, the user's settings are all still there.
    QCOMPARE(missingUserContent(original, readAll(settingsFilePath())), QStringList());
}

// Claude Code runs the hook command through the shell, which finds python3 on the PATH: hooks
// that it could not run are never called installed, nor written.
void TestHookInstaller::missingInterpreterIsNamed()
{
    writeScript(CurrentScript);
    writeSettings(currentEntries(scriptFilePath()));
    const QString advice = QStringLiteral("python3 was not found on your PATH, so Claude Code cannot run the hook. "
                                          "Install Python 3 (for example: sudo apt install python3).");
    HookInstaller installer;
    // An absent python3 and a present one that cannot be run must give the same result.
    for (const bool present : {false, true}) {
        usePathWithPython(present, false); // a file that cannot be run is no interpreter
        installer.checkInstallation();
        // The files are current, so compatibility is Compatible while the status stays partial
        // until an interpreter is found.
        QCOMPARE(installer.installationStatus(), InstallationStatus::PartiallyInstalled);
        QCOMPARE(installer.hookCompatibility(), HookCompatibility::Compatible);
        QCOMPARE(installer.statusMessage(), QStringLiteral("⚠️ ") + advice);
    }

    const QStringList before = homeTree();
    const auto failure = installer.install();
    QVERIFY(failure);
    QCOMPARE(failure->error(), HookInstallerError::InterpreterNotFound);
    QCOMPARE(installer.statusMessage(), QStringLiteral("❌ Installation failed: ") + advice);
    // Reports are compared without waiting, so both had to arrive by the time install returned.
    QCOMPARE(reportedEvents(), (QStringList{QStringLiteral("hook_installation_attempted"),
                                            QStringLiteral("hook_installation_failed error_type=\"interpreterNotFound\"")}));
    // A refused install leaves no files behind.
    QCOMPARE(homeTree(), before);

    // Once an executable python3 is on PATH, the same files are installed with no further write,
    // and install succeeds.
    usePathWithPython(true);
    installer.checkInstallation();
    QCOMPARE(installer.installationStatus(), InstallationStatus::Installed);
    QVERIFY(!installer.install());
}

void TestHookInstaller::unchangeablePlacesAreNamed_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("advice");

    QTest::newRow("read-only settings") << QStringLiteral(".claude/settings.json") << 0444
                                        << QStringLiteral("~/.claude/settings.json is read-only. Make it writable "
                                                          "(chmod u+rw ~/.claude/settings.json) and try again.");
    // Mode 0 takes away read access as well, which gives the "cannot be read" advice.
    QTest::newRow("unreadable settings") << QStringLiteral(".claude/settings.json") << 0
                                         << QStringLiteral("~/.claude/settings.json cannot be read. Make it readable and "
                                                           "writable (chmod u+rw ~/.claude/settings.json) and try again.");
    // A read-only folder blocks creating files inside it, so the advice names the folder and adds
    // the x bit.
    QTest::newRow("read-only .claude") << QStringLiteral(".claude") << 0555
                                       << QStringLiteral("The folder ~/.claude is read-only. Make it writable "
                                                         "(chmod u+rwx ~/.claude) and try again.");
    QTest::newRow("read-only hooks folder") << QStringLiteral(".claude/hooks") << 0555
                                            << QStringLiteral("The folder ~/.claude/hooks is read-only. Make it "
                                                              "writable (chmod u+rwx ~/.claude/hooks) and try again.");
}

// A file or folder the user cannot change is named with the command that changes it, never by a
// file of ours (the lock) or as an unexplained system error.
void TestHookInstaller::unchangeablePlacesAreNamed()
{
    const FileModesBind modesBind;
    QFETCH(QString, place);
    QFETCH(int, mode);
    QFETCH(QString, advice);
    writeSettings(R"({"model": "opus"})");
    QVERIFY(QDir().mkpath(m_home + QStringLiteral("/.claude/hooks")));
    const QString path = m_home + QLatin1Char('/') + place;
    // Only the place under test loses its permissions; everything else stays writable.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    // Restored on every exit from the test, so the temporary folder can still be removed.
    const auto restore = qScopeGuard([path] { ::chmod(QFile::encodeName(path).constData(), 0755); });
    const QStringList before = homeTree();

    HookInstaller installer;
    const auto failure = installer.install();
    QVERIFY(failure);
    QCOMPARE(failure->error(), HookInstallerError::PermissionDenied);
    QCOMPARE(failure->localizedDescription(), advice);
    // A refusal for permissions leaves the home folder as it was, lock file included.
    QCOMPARE(homeTree(), before);
}

namespace {
// One process of the race: `rounds` installs or uninstalls at random in the given home.
int raceWorker(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Each worker sets HOME and the resources override from its own arguments, as init does for
    // the main process.
    qputenv("HOME", QFile::encodeName(arguments.at(2)));
    ResourceLocator::setResourcesDirectoryOverride(arguments.at(3));
    // The seed comes from the worker's index, so each worker follows a different sequence of
    // installs and uninstalls.
    QRandomGenerator random(arguments.at(5).toUInt());
    HookInstaller installer;
    for (int round = 0; round < arguments.at(4).toInt(); ++round) {
        // bounded(2) returns 0 or 1, choosing uninstall or install with equal odds.
        const auto failure = random.bounded(2) ? installer.install() : installer.uninstall();
        if (failure) {
            // The failure is printed and the worker stops with exit code 1, which the race test
            // reports.
            std::fprintf(stderr, "%s\n", qPrintable(failure->localizedDescription()));
            return 1;
        }
    }
    return 0;
}
} // namespace

// The test program is also the race's other processes.
int main(int argc, char **argv)
{
    // Only the exact form the race test uses selects the worker; any other command line runs the
    // tests.
    if (argc == 6 && qstrcmp(argv[1], RaceWorkerOption) == 0)
        return raceWorker(argc, argv);
    QCoreApplication application(argc, argv);
    TestHookInstaller test;
    // Sets the source path that QFINDTESTDATA uses to find data/settings-years-old.json.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestHookInstaller.moc"
