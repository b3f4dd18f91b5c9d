/*
 * Drives OnboardingController through its screens on a ManualTimeline instead of real time, in a
 * home folder that init() empties before every test, and checks the screen, status pill, texts,
 * usage events and the files left on disk. A typical test builds a controller with controller(),
 * calls startConnection() or retryConnection(), advances the timeline past the 500 ms connection
 * delay and inspects the outcome. QSignalSpy records usageEvent, screen and sheet changes, and
 * events() flattens the recorded events into comparable lines. Other tests check pure mappings:
 * install state to reason, installer failure to message and error type, the manual setup texts,
 * copy flags and grid line offsets.
 */
#include "CopyFlag.h"
#include "FileModesBind.h"
#include "GridPatternView.h"
#include "HookInstaller.h"
#include "ManualSetup.h"
#include "ManualTimeline.h"
#include "OnboardingController.h"
#include "TestFiles.h"
#include "platform/HomeFolder.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Screen = OnboardingController::Screen;
using Pill = OnboardingController::ConnectionStatus;

namespace {
QString homeFile(const QString &relativePath)
{
    // Every path the tests touch is resolved under HomeFolder::path(), the folder init() wipes and
    // recreates.
    return QDir(HomeFolder::path()).filePath(relativePath);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<no file>", so a comparison against an expected empty
    // file still fails and the failure output says why.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

ino_t inode(const QString &path)
{
    struct stat info {};
    // Returns 0 when stat fails, so a file that vanished never matches a real inode taken before.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// "event key=value ..." for each reported event, properties in key order.
QStringList events(const QSignalSpy &spy)
{
    // Each recorded signal carries the event name first and a property map second; QVariantMap
    // iterates in key order, which is why error_type comes before reason in the expected lines.
    QStringList lines;
    for (const QList<QVariant> &arguments : spy) {
        QString line = arguments.at(0).toString();
        const QVariantMap properties = arguments.at(1).toMap();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            line += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value().toString();
        lines << line;
    }
    return lines;
}

// The hook configuration as the table of lines gives it, built line by line.
QString expectedManualConfiguration()
{
    const QStringList events{"PreToolUse", "PostToolUse", "Notification", "PermissionRequest", "Stop", "SessionStart", "SessionEnd"};
    QStringList lines{"{", "  \"hooks\": {"};
    for (int i = 0; i < events.size(); ++i) {
        lines << "    \"" + events[i] + "\": [" << "      {";
        // Only the first four events, PreToolUse through PermissionRequest, get a "*" matcher;
        // Stop, SessionStart and SessionEnd have none.
        if (i < 4)
            lines << "        \"matcher\": \"*\",";
        lines << "        \"hooks\": [" << "          {" << "            \"type\": \"command\","
              << "            \"command\": \"python3 ~/.claude/hooks/status_writer.py " + events[i] + "\","
              << "            \"timeout\": 5" << "          }" << "        ]" << "      }"
              << (i < events.size() - 1 ? "    ]," : "    ]");
    }
    lines << "  }" << "}";
    return lines.join(QLatin1Char('\n'));
}
} // namespace

class TestOnboardingController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void welcomeScreenFollowsTheReason_data();
    void welcomeScreenFollowsTheReason();
    void reasonComesFromTheInstallationCheck_data();
    void reasonComesFromTheInstallationCheck();

    void connectingWaitsHalfASecondThenSucceeds();
    void completedRecordRewritesStatusFileInPlace();
    void completedRecordNeverBlocksOnAFifo();
    void completedRecordNeverWritesThroughLinks();
    void realFailuresShowTheirMessage_data();
    void realFailuresShowTheirMessage();
    void readOnlyClaudeFolderFails();
    void errorMapping_data();
    void errorMapping();
    void retryTimesFromTheRetry();
    void manualSetupSheetLeavesTheErrorScreen();
    void viewCountGrowsOncePerWindow();
    void closingWithoutConnectingInstallsNothing();

    void copyFlagResetsTwoSecondsAfterEachCopy();
    void manualTextsAreExact();
    void gridLines_data();
    void gridLines();

private:
    // Each controller made here runs its timers on m_timeline, so only advance() moves time
    // forward for it.
    std::unique_ptr<OnboardingController> controller(OnboardingReason reason = OnboardingReason::NewUser);

    // Replaced in init(), so every test's clock and timestamps start from the same point.
    ManualTimeline m_timeline;
};

void TestOnboardingController::init()
{
    // Removing and recreating the home gives each test an empty home, with no settings.json, no
    // .purrview and no hooks folder.
    QDir(HomeFolder::path()).removeRecursively();
    QDir().mkpath(HomeFolder::path());
    // Clearing the stored settings resets the onboarding view count, so appear() reports
    // view_count=1 unless a test seeds it.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Purrview", "Purrview").clear();
    m_timeline = ManualTimeline();
}

std::unique_ptr<OnboardingController> TestOnboardingController::controller(OnboardingReason reason)
{
    auto flow = std::make_unique<OnboardingController>(reason);
    flow->setTimeline(m_timeline);
    return flow;
}

void TestOnboardingController::welcomeScreenFollowsTheReason_data()
{
    QTest::addColumn<OnboardingReason>("reason");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Pill>("pill");

    QTest::newRow("new user") << OnboardingReason::NewUser << "Welcome to Purrview"
                              << "One click connects you to Claude Code\nand brings your companion to life."
                              << "Connect to Claude Code" << "new_user" << Pill::NotConnected;
    QTest::newRow("outdated") << OnboardingReason::OutdatedHooks << "Time for a Quick Update"
                              << "We've improved how Purrview\nconnects to Claude Code." << "Update Connection"
                              << "outdated" << Pill::NotConnected;
    QTest::newRow("misconfigured") << OnboardingReason::Misconfigured << "Let's Fix Your Connection"
                                   << "Your setup needs a small adjustment\nto work properly." << "Fix Connection"
                                   << "misconfigured" << Pill::NotConnected;
    QTest::newRow("previous error") << OnboardingReason::PreviousError << "Let's Try Again"
                                    << "Something went wrong last time.\nLet's get you connected." << "Try Again"
                                    << "error" << Pill::NotConnected;
    QTest::newRow("already connected") << OnboardingReason::AlreadyConnected << "You're All Set"
                                       << "Your connection to Claude Code is working.\nNeed to refresh it?"
                                       << "Refresh Connection" << "already_connected" << Pill::Connected;
}

void TestOnboardingController::welcomeScreenFollowsTheReason()
{
    QFETCH(OnboardingReason, reason);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(Pill, pill);
    auto flow = controller(reason);
    QSignalSpy reported(flow.get(), &OnboardingController::usageEvent);

    QCOMPARE(flow->currentScreen(), Screen::Welcome);
    QCOMPARE(flow->title(), title);
    QCOMPARE(flow->subtitle(), subtitle);
    QCOMPARE(flow->buttonText(), button);
    QCOMPARE(flow->connectionStatus(), pill);
    // The code column is the reason's code that every usage event of the window carries.
    QCOMPARE(Onboarding::reasonCode(reason), code);
    // Building the controller and reading its texts must not report anything; only appear() does.
    QVERIFY(reported.isEmpty());

    // Every event of the window carries the reason's code.
    flow->appear();
    // view_count is 1 because init() cleared the stored count.
    QCOMPARE(events(reported), QStringList{"onboarding_shown reason=" + code + " view_count=1"});
}

void TestOnboardingController::reasonComesFromTheInstallationCheck_data()
{
    QTest::addColumn<InstallationStatus>("status");
    QTest::addColumn<HookCompatibility>("compatibility");
    QTest::addColumn<OnboardingReason>("reason");

    // Installing counts as not installed yet, and a partial install is outdated only when its
    // hooks are of an incompatible kind; otherwise it is misconfigured.
    QTest::newRow("not installed") << InstallationStatus::NotInstalled << HookCompatibility::NotInstalled << OnboardingReason::NewUser;
    QTest::newRow("installing") << InstallationStatus::Installing << HookCompatibility::NotInstalled << OnboardingReason::NewUser;
    QTest::newRow("partial, old kind") << InstallationStatus::PartiallyInstalled << HookCompatibility::Incompatible << OnboardingReason::OutdatedHooks;
    QTest::newRow("partial, current kind") << InstallationStatus::PartiallyInstalled << HookCompatibility::Compatible << OnboardingReason::Misconfigured;
    QTest::newRow("partial, no hooks") << InstallationStatus::PartiallyInstalled << HookCompatibility::NotInstalled << OnboardingReason::Misconfigured;
    QTest::newRow("installed") << InstallationStatus::Installed << HookCompatibility::Compatible << OnboardingReason::AlreadyConnected;
    QTest::newRow("error") << InstallationStatus::Error << HookCompatibility::NotInstalled << OnboardingReason::PreviousError;
}

void TestOnboardingController::reasonComesFromTheInstallationCheck()
{
    QFETCH(InstallationStatus, status);
    QFETCH(HookCompatibility, compatibility);
    QFETCH(OnboardingReason, reason);
    QCOMPARE(Onboarding::reasonFor(status, compatibility), reason);
}

void TestOnboardingController::connectingWaitsHalfASecondThenSucceeds()
{
    auto flow = controller(OnboardingReason::AlreadyConnected);
    QSignalSpy reported(flow.get(), &OnboardingController::usageEvent);
    QSignalSpy screens(flow.get(), &OnboardingController::currentScreenChanged);

    flow->startConnection();
    QCOMPARE(flow->currentScreen(), Screen::Connecting);
    QCOMPARE(flow->connectionStatus(), Pill::Connecting);
    // The started event carries only the reason, with no timing yet.
    QCOMPARE(events(reported), QStringList{"onboarding_started reason=already_connected"});

    // One millisecond short of the delay: the screen must still show Connecting and nothing may be
    // installed yet.
    m_timeline.advance(499ms);
    QCOMPARE(flow->currentScreen(), Screen::Connecting);
    QVERIFY(!QFile::exists(homeFile(".claude/settings.json")));

    m_timeline.advance(1ms);
    QCOMPARE(flow->currentScreen(), Screen::Success);
    QCOMPARE(flow->connectionStatus(), Pill::Connected);
    // Two screen changes, Welcome to Connecting and Connecting to Success.
    QCOMPARE(screens.count(), 2);
    QVERIFY(HookInstaller().areHooksConfigured());
    // mid(1) skips the started event that was already checked above.
    QCOMPARE(events(reported).mid(1),
             QStringList{"onboarding_completed reason=already_connected time_to_complete_seconds=0.5"});
    // The duration must be reported as a number, not as the text "0.5".
    QCOMPARE(reported.at(1).at(1).toMap().value("time_to_complete_seconds").typeId(), QMetaType::Double);

    // The data folder did not exist: it is made, and the record is exact.
    QCOMPARE(readAll(homeFile(".purrview/status.json")),
             QByteArray(R"({"status":"completed","timestamp":"2026-12-14T09:30:05Z"})"));

    // After a success, close() requests closing exactly once.
    QSignalSpy closing(flow.get(), &OnboardingController::closeRequested);
    flow->close();
    QCOMPARE(closing.count(), 1);
}

void TestOnboardingController::completedRecordRewritesStatusFileInPlace()
{
    const QString statusFile = homeFile(".purrview/status.json");
    // A prior record with extra fields; the completed record must replace it whole, dropping tool
    // and session.
    TestFiles::write(statusFile, R"({"status":"working","timestamp":"2026-12-14T09:00:00Z","tool":"Bash","session":"a-long-session-id"})");
    const ino_t before = inode(statusFile);
    auto flow = controller();

    // Ninety seconds before starting shift the written timestamp by 90 seconds against the first
    // connection test's record.
    m_timeline.advance(90s);
    flow->startConnection();
    m_timeline.advance(500ms);

    QCOMPARE(flow->currentScreen(), Screen::Success);
    QCOMPARE(readAll(statusFile), QByteArray(R"({"status":"completed","timestamp":"2026-12-14T09:31:35Z"})"));
    // The same inode means the file was rewritten in place rather than replaced by a new file
    // under the same name.
    QCOMPARE(inode(statusFile), before);
}

void TestOnboardingController::completedRecordNeverBlocksOnAFifo()
{
    QDir().mkpath(homeFile(".purrview"));
    // A named pipe at the status path: an open that waits for a reader would hang here, so
    // reaching Success shows the write never blocks.
    QCOMPARE(::mkfifo(QFile::encodeName(homeFile(".purrview/status.json")).constData(), 0600), 0);
    auto flow = controller();

    flow->startConnection();
    m_timeline.advance(500ms);

    QCOMPARE(flow->currentScreen(), Screen::Success);
}

void TestOnboardingController::completedRecordNeverWritesThroughLinks()
{
    const QString outside = homeFile("outside");
    const QString dangling = homeFile("not-there");
    TestFiles::write(outside, "the user's own file");
    QDir().mkpath(homeFile(".purrview"));
    const QByteArray statusFile = QFile::encodeName(homeFile(".purrview/status.json"));
    // The status path becomes a symlink to a file that does not exist; following it would create
    // that file.
    QCOMPARE(::symlink(QFile::encodeName(dangling).constData(), statusFile.constData()), 0);
    auto flow = controller();

    flow->startConnection();
    m_timeline.advance(500ms);
    QCOMPARE(flow->currentScreen(), Screen::Success);
    // The link's target was not created, so the record was not written through the symlink.
    QVERIFY(!QFile::exists(dangling));

    // A second name of the user's file in its place.
    QCOMPARE(::unlink(statusFile.constData()), 0);
    // A hard link gives the user's file a second name at the status path; writing the record into
    // it would change the user's file.
    QCOMPARE(::link(QFile::encodeName(outside).constData(), statusFile.constData()), 0);
    // Assigning destroys the first controller before a fresh one runs on the same timeline.
    flow = controller();
    flow->startConnection();
    m_timeline.advance(500ms);
    // The user's file keeps its content, so the record was not written into the shared inode.
    QCOMPARE(readAll(outside), QByteArray("the user's own file"));
}

void TestOnboardingController::realFailuresShowTheirMessage_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("errorType");

    // Every refusal about the file's form ends by saying the file was left unchanged.
    const QString keep = "Please fix it manually; it was left unchanged.";
    QTest::newRow("not JSON") << QByteArray("{\n  \"model\": \"opus\",\n  \"hooks\": {\n")
                              << "Your settings.json file contains invalid JSON\n(line 4, column 1: unterminated object).\n" + keep
                              << "invalid_settings_json";
    QTest::newRow("hooks null") << QByteArray(R"({"model": "opus", "hooks": null})")
                                << "Your settings.json file has an unexpected form:\n.hooks is null, not an object.\n" + keep
                                << "invalid_settings_json";
    QTest::newRow("event an object")
        << QByteArray(R"({"hooks": {"Stop": {"hooks": [{"type": "command", "command": "say"}]}}})")
        << "Your settings.json file has an unexpected form:\n.hooks.Stop is an object, not a list of entries.\n" + keep
        << "invalid_settings_json";
    QTest::newRow("number out of range")
        << QByteArray("{\n  \"cleanupPeriodDays\": 1e400\n}")
        << "Your settings.json file has an unexpected form:\nthe number 1e400 at line 2, column 24 is too large or too small.\n" + keep
        << "invalid_settings_json";
    QTest::newRow("key twice") << QByteArray("{\"hooks\": {\n  \"Stop\": [],\n  \"Stop\": []\n}}")
                               << "Your settings.json file names a key twice:\n\"Stop\" in .hooks, again at line 3, column 3.\n"
                                  "Please merge the two; it was left unchanged."
                               << "invalid_settings_json";
    // Rows with empty settings build their case on disk in the test body, chosen by the row name;
    // their messages end in a path or system detail, so only the start is compared.
    QTest::newRow("~/.claude is a file")
        << QByteArray() << "An unexpected error occurred.\nPlease try again or use manual setup.\n\nCould not create the folder " << "unknown";
    QTest::newRow("settings a link into a missing folder")
        << QByteArray() << "An unexpected error occurred.\nPlease try again or use manual setup.\n\nCould not write " << "unknown";
    QTest::newRow("settings a link to itself")
        << QByteArray() << "An unexpected error occurred.\nPlease try again or use manual setup.\n\nCould not write " << "unknown";
    // JSON all the same, only no object of settings.
    QTest::newRow("a bare number") << QByteArray("42\n")
                                   << "Your settings.json file has an unexpected form:\nthe top level is a number, not an object.\n" + keep
                                   << "invalid_settings_json";
    QTest::newRow("a bare null") << QByteArray("null")
                                 << "Your settings.json file has an unexpected form:\nthe top level is null, not an object.\n" + keep
                                 << "invalid_settings_json";
}

// The real installer in a fresh home: each kind of refusal has its own text, none of them
// suggests deleting the file, and the file stays as it was.
void TestOnboardingController::realFailuresShowTheirMessage()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, message);
    QFETCH(QString, errorType);
    const QString settingsPath = homeFile(".claude/settings.json");
    // The checks on the row name run in this order because "settings a link to itself" also
    // contains "link" and must take the self-link branch first.
    if (QString(QTest::currentDataTag()).contains("is a file")) {
        TestFiles::write(homeFile(".claude"), "not a folder");
    } else if (QString(QTest::currentDataTag()).contains("itself")) {
        QDir().mkpath(homeFile(".claude"));
        // A symlink that points at its own path, so every attempt to resolve it loops.
        QVERIFY(QFile::link(settingsPath, settingsPath));
    } else if (QString(QTest::currentDataTag()).contains("link")) {
        QDir().mkpath(homeFile(".claude"));
        // The link points into a dotfiles folder that was never made, so a write through it fails.
        QVERIFY(QFile::link(homeFile("dotfiles/claude/settings.json"), settingsPath));
    } else {
        TestFiles::write(settingsPath, settings);
    }
    auto flow = controller(OnboardingReason::Misconfigured);
    QSignalSpy reported(flow.get(), &OnboardingController::usageEvent);

    flow->startConnection();
    m_timeline.advance(500ms);

    QCOMPARE(flow->currentScreen(), Screen::Error);
    QCOMPARE(flow->connectionStatus(), Pill::NotConnected);
    // Unknown errors append a detail after the fixed text, so only the prefix is checked; all
    // other kinds must match exactly.
    if (errorType == "unknown")
        QVERIFY2(flow->errorMessage().startsWith(message), qPrintable(flow->errorMessage()));
    else
        QCOMPARE(flow->errorMessage(), message);
    // No message may suggest deleting the user's settings.
    QVERIFY(!flow->errorMessage().contains("delete"));
    QCOMPARE(events(reported), (QStringList{"onboarding_started reason=misconfigured",
                                            "onboarding_failed error_type=" + errorType + " reason=misconfigured"}));
    // A refused install leaves neither the data folder nor the hooks folder behind.
    QVERIFY(!QFile::exists(homeFile(".purrview")));
    QVERIFY(!QFile::exists(homeFile(".claude/hooks")));
    // Rows that wrote a settings file check it byte for byte; rows built from links have no
    // content to compare.
    if (!settings.isEmpty())
        QCOMPARE(readAll(settingsPath), settings);
    if (QString(QTest::currentDataTag()).contains("itself"))
        QCOMPARE(QFileInfo(settingsPath).symLinkTarget(), settingsPath);
}

void TestOnboardingController::readOnlyClaudeFolderFails()
{
    // Held for the whole test; the permissions change below relies on it.
    const FileModesBind modesBind;
    QDir().mkpath(homeFile(".claude"));
    QFile::setPermissions(homeFile(".claude"), QFile::ReadOwner | QFile::ExeOwner);
    auto flow = controller();

    flow->startConnection();
    m_timeline.advance(500ms);
    // Write access is restored before any check, because a failing QCOMPARE returns at once and
    // the next init() must still be able to remove the folder.
    QFile::setPermissions(homeFile(".claude"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(flow->currentScreen(), Screen::Error);
    // Said of the folder the user can change, not of a file of ours inside it.
    QCOMPARE(flow->errorMessage(),
             QStringLiteral("The folder ~/.claude is read-only. Make it writable (chmod u+rwx ~/.claude) and try again."));
}

void TestOnboardingController::errorMapping_data()
{
    QTest::addColumn<std::optional<HookInstallerError>>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("errorType");

    using E = HookInstallerError;
    // std::optional lets one row stand for a file system failure that has no installer error code.
    QTest::newRow("script missing") << std::optional(E::ScriptNotFoundInBundle)
                                    << "The app bundle is incomplete.\nPlease reinstall Purrview." << "script_not_found";
    QTest::newRow("not executable") << std::optional(E::ScriptNotExecutable)
                                    << "Permission issue with hook script.\nTry running as administrator." << "not_executable";
    QTest::newRow("not verified") << std::optional(E::SettingsVerificationFailed)
                                  << "Settings could not be verified.\nTry the manual setup below." << "verification_failed";
    QTest::newRow("permission") << std::optional(E::PermissionDenied)
                                << "Permission denied: check that you can change ~/.claude and what it holds."
                                << "permission_denied";
    QTest::newRow("no interpreter") << std::optional(E::InterpreterNotFound)
                                    << "Claude Code runs the hook with python3,\nwhich was not found on your PATH.\n"
                                       "Install Python 3 (sudo apt install python3),\nthen press Try Again."
                                    << "interpreter_not_found";
    QTest::newRow("file system") << std::optional<E>()
                                 << "An unexpected error occurred.\nPlease try again or use manual setup.\n\nDisk full"
                                 << "unknown";
}

void TestOnboardingController::errorMapping()
{
    QFETCH(std::optional<HookInstallerError>, error);
    QFETCH(QString, message);
    QFETCH(QString, errorType);
    // An empty optional maps to a file system failure with the detail "Disk full", which the
    // message appends after a blank line.
    const HookInstallerFailure failure = error ? HookInstallerFailure::installerError(*error)
                                               : HookInstallerFailure::fileSystemError("Disk full");
    QCOMPARE(OnboardingController::errorMessage(failure), message);
    QCOMPARE(OnboardingController::errorType(failure), errorType);
}

void TestOnboardingController::retryTimesFromTheRetry()
{
    TestFiles::write(homeFile(".claude/settings.json"), "{ not json");
    auto flow = controller(OnboardingReason::PreviousError);
    QSignalSpy reported(flow.get(), &OnboardingController::usageEvent);
    flow->startConnection();
    m_timeline.advance(500ms);
    QCOMPARE(flow->currentScreen(), Screen::Error);

    // The user fixes the file and tries again a while later.
    TestFiles::write(homeFile(".claude/settings.json"), R"({"model": "opus"})");
    // Thirty seconds pass before the retry; the completed event still says 0.5, so timing restarts
    // when the retry begins.
    m_timeline.advance(30s);
    // Events from the failed first attempt are dropped so only the retry's events are compared.
    reported.clear();
    flow->retryConnection();
    QCOMPARE(flow->currentScreen(), Screen::Connecting);
    m_timeline.advance(500ms);

    QCOMPARE(flow->currentScreen(), Screen::Success);
    // PreviousError reports the reason code "error" in every event.
    QCOMPARE(events(reported), (QStringList{"onboarding_retry_clicked reason=error", "onboarding_started reason=error",
                                            "onboarding_completed reason=error time_to_complete_seconds=0.5"}));
}

void TestOnboardingController::manualSetupSheetLeavesTheErrorScreen()
{
    // A lone "[" is invalid JSON, so the first attempt ends on the Error screen.
    TestFiles::write(homeFile(".claude/settings.json"), "[");
    auto flow = controller();
    flow->startConnection();
    m_timeline.advance(500ms);
    const QString message = flow->errorMessage();
    QSignalSpy reported(flow.get(), &OnboardingController::usageEvent);
    QSignalSpy sheet(flow.get(), &OnboardingController::showManualSetupChanged);

    flow->openManualSetup();
    QVERIFY(flow->showManualSetup());
    // Closing the sheet through the setter, as the Done button would.
    flow->setShowManualSetup(false); // "Done"

    // Two changes: the sheet opened and then closed.
    QCOMPARE(sheet.count(), 2);
    QCOMPARE(flow->currentScreen(), Screen::Error);
    // Opening and closing the sheet keep the Error screen and its message as they were.
    QCOMPARE(flow->errorMessage(), message);
    QCOMPARE(events(reported), QStringList{"onboarding_manual_opened reason=new_user"});

    // With settings.json gone, the retry has nothing to refuse and succeeds.
    QFile::remove(homeFile(".claude/settings.json"));
    flow->retryConnection();
    m_timeline.advance(500ms);
    QCOMPARE(flow->currentScreen(), Screen::Success);
}

void TestOnboardingController::viewCountGrowsOncePerWindow()
{
    // The count is seeded as the text "1"; the controller must still read it as a number and add
    // to it.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Purrview", "Purrview").setValue("onboardingViewCount", "1");
    QStringList shown;
    for (int window = 0; window < 2; ++window) {
        auto flow = controller();
        QSignalSpy reported(flow.get(), &OnboardingController::usageEvent);
        flow->appear();
        // The second appear() in the same window must not report or count again.
        flow->appear();
        shown << events(reported);
    }
    // Each new window adds one: 2, then 3.
    QCOMPARE(shown, (QStringList{"onboarding_shown reason=new_user view_count=2", "onboarding_shown reason=new_user view_count=3"}));
    // The stored count ends at 3 after two windows.
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Purrview", "Purrview").value("onboardingViewCount").toInt(), 3);
}

void TestOnboardingController::closingWithoutConnectingInstallsNothing()
{
    auto flow = controller();
    QSignalSpy closing(flow.get(), &OnboardingController::closeRequested);
    flow->startConnection();
    // Closing while Connecting requests closing once; the repeated close() adds no second signal.
    flow->close();
    flow->close();
    // Two seconds is well past the 500 ms delay, so a pending install would have run by now.
    m_timeline.advance(2s);

    QCOMPARE(closing.count(), 1);
    QVERIFY(!QFile::exists(homeFile(".claude/settings.json")));
    QVERIFY(!QFile::exists(homeFile(".purrview/status.json")));
}

void TestOnboardingController::copyFlagResetsTwoSecondsAfterEachCopy()
{
    auto flow = controller();
    CopyFlag &config = *flow->configCopied();
    CopyFlag &mounts = *flow->devContainerCopied();
    // Seeding the clipboard with other text shows that copy() really replaced it.
    QGuiApplication::clipboard()->setText("something else");

    config.copy(ManualSetup::configuration());
    QCOMPARE(QGuiApplication::clipboard()->text(), ManualSetup::configuration());
    QVERIFY(config.copied());
    // The two flags are independent; copying the configuration leaves the mounts flag false.
    QVERIFY(!mounts.copied());

    m_timeline.advance(1500ms);
    // Copied again 1500 ms after the first copy, so the first copy's reset falls due at 2000 ms
    // and the second's at 3500 ms.
    config.copy(ManualSetup::configuration());
    m_timeline.advance(499ms);
    QVERIFY(config.copied());
    m_timeline.advance(1ms);
    // At 2000 ms the first copy's reset clears the flag even though the second copy came later.
    QVERIFY(!config.copied()); // the first copy's reset
    m_timeline.advance(1500ms);
    QVERIFY(!config.copied()); // the second's sets it false again

    mounts.copy(ManualSetup::devContainerMounts());
    QCOMPARE(QGuiApplication::clipboard()->text(), ManualSetup::devContainerMounts());
    QVERIFY(mounts.copied());
    QVERIFY(!config.copied());
}

void TestOnboardingController::manualTextsAreExact()
{
    const QString configuration = ManualSetup::configuration();
    QCOMPARE(configuration, expectedManualConfiguration());
    // Length 1737 pins the exact whitespace and line breaks, not only the parsed content.
    QCOMPARE(configuration.size(), 1737);

    const QJsonObject hooks = QJsonDocument::fromJson(configuration.toUtf8()).object().value("hooks").toObject();
    QCOMPARE(hooks.size(), 7);
    // The three events without a matcher must have no matcher key at all.
    for (const char *event : {"Stop", "SessionStart", "SessionEnd"})
        QVERIFY(!hooks.value(event).toArray().first().toObject().contains("matcher"));

    // The test's home is not the container's: ~/.claude is also mounted where Connect's commands look.
    QCOMPARE(ManualSetup::devContainerMounts(),
             QString("{\n"
                     "  \"mounts\": [\n"
                     "    \"source=${localEnv:HOME}/.purrview,target=/home/vscode/.purrview,type=bind\",\n"
                     "    \"source=${localEnv:HOME}/.claude,target=/home/vscode/.claude,type=bind\",\n"
                     "    \"source=${localEnv:HOME}/.claude,target=${localEnv:HOME}/.claude,type=bind\"\n"
                     "  ]\n"
                     "}"));
}

void TestOnboardingController::gridLines_data()
{
    QTest::addColumn<qreal>("length");
    QTest::addColumn<qreal>("gridSize");
    QTest::addColumn<QList<qreal>>("offsets");

    // Offsets run from 0 in steps of gridSize up to and including the length: 420 with 40 gives 0
    // to 400, eleven lines, since 440 exceeds 420.
    QTest::newRow("window width") << 420.0 << 40.0 << QList<qreal>{0, 40, 80, 120, 160, 200, 240, 280, 320, 360, 400};
    QTest::newRow("window height") << 380.0 << 40.0 << QList<qreal>{0, 40, 80, 120, 160, 200, 240, 280, 320, 360};
    // A length that is a whole multiple keeps its end line: 80 gives 0, 40 and 80.
    QTest::newRow("whole multiple") << 80.0 << 40.0 << QList<qreal>{0, 40, 80};
    // A zero length still yields the line at 0.
    QTest::newRow("empty side") << 0.0 << 40.0 << QList<qreal>{0};
    // A negative length, or a grid size of zero or less, yields no lines at all.
    QTest::newRow("negative side") << -1.0 << 40.0 << QList<qreal>{};
    QTest::newRow("zero grid") << 420.0 << 0.0 << QList<qreal>{};
    QTest::newRow("negative grid") << 420.0 << -40.0 << QList<qreal>{};
}

void TestOnboardingController::gridLines()
{
    QFETCH(qreal, length);
    QFETCH(qreal, gridSize);
    QFETCH(QList<qreal>, offsets);
    QCOMPARE(GridPatternView::lineOffsets(length, gridSize), offsets);
}

QTEST_MAIN(TestOnboardingController)
#include "TestOnboardingController.moc"
