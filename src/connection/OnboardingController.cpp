/*
 * Drives the onboarding flow. startConnection shows the connecting screen, records the start time
 * and schedules performInstallation on the timeline after StartDelay, which runs the installer
 * once and lands on the success or error screen. A failure becomes an error text and an error_type
 * code. A success reports the elapsed seconds and writes the completed record to
 * ~/.purrview/status.json. m_closed stops both a new start and a delayed installation, and
 * report() adds the window's reason to every usage event.
 */
#include "OnboardingController.h"

#include "HookInstaller.h"
#include "HookInterpreter.h"
#include "Timeline.h"
#include "platform/HomeFolder.h"
#include "platform/InPlaceFileWriter.h"
#include "platform/UserDefaults.h"

#include <QDir>

// The installer is a QObject child of the controller, so it is deleted with it; the clock is the
// real one until setTimeline replaces it.
OnboardingController::OnboardingController(OnboardingReason reason, QObject *parent)
    : QObject(parent)
    , m_reason(reason)
    , m_installer(new HookInstaller(this))
    , m_timeline(&Timeline::realTime())
{
}

OnboardingController::~OnboardingController() = default;

void OnboardingController::setTimeline(Timeline &timeline)
{
    m_timeline = &timeline;
    // The copy flags get the same timeline, so one test clock drives both them and the flow.
    m_configCopied.setTimeline(timeline);
    m_devContainerCopied.setTimeline(timeline);
}

OnboardingController::ConnectionStatus OnboardingController::connectionStatus() const
{
    switch (m_screen) {
    case Screen::Welcome:
        // The welcome screen shows Connected only for the AlreadyConnected reason; NewUser, for
        // example, gives NotConnected.
        return m_reason == OnboardingReason::AlreadyConnected ? ConnectionStatus::Connected : ConnectionStatus::NotConnected;
    case Screen::Connecting:
        return ConnectionStatus::Connecting;
    case Screen::Success:
        return ConnectionStatus::Connected;
    case Screen::Error:
        return ConnectionStatus::NotConnected;
    }
    return ConnectionStatus::NotConnected;
}

void OnboardingController::setShowManualSetup(bool show)
{
    // An unchanged value emits nothing.
    if (m_showManualSetup == show)
        return;
    m_showManualSetup = show;
    Q_EMIT showManualSetupChanged();
}

QString OnboardingController::title() const
{
    switch (m_reason) {
    case OnboardingReason::NewUser:
        return QStringLiteral("Welcome to Purrview");
    case OnboardingReason::OutdatedHooks:
        return QStringLiteral("Time for a Quick Update");
    case OnboardingReason::Misconfigured:
        return QStringLiteral("Let's Fix Your Connection");
    case OnboardingReason::PreviousError:
        return QStringLiteral("Let's Try Again");
    case OnboardingReason::AlreadyConnected:
        return QStringLiteral("You're All Set");
    }
    return {};
}

QString OnboardingController::subtitle() const
{
    switch (m_reason) {
    case OnboardingReason::NewUser:
        return QStringLiteral("One click connects you to Claude Code\nand brings your companion to life.");
    case OnboardingReason::OutdatedHooks:
        return QStringLiteral("We've improved how Purrview\nconnects to Claude Code.");
    case OnboardingReason::Misconfigured:
        return QStringLiteral("Your setup needs a small adjustment\nto work properly.");
    case OnboardingReason::PreviousError:
        return QStringLiteral("Something went wrong last time.\nLet's get you connected.");
    case OnboardingReason::AlreadyConnected:
        return QStringLiteral("Your connection to Claude Code is working.\nNeed to refresh it?");
    }
    return {};
}

QString OnboardingController::buttonText() const
{
    switch (m_reason) {
    case OnboardingReason::NewUser:
        return QStringLiteral("Connect to Claude Code");
    case OnboardingReason::OutdatedHooks:
        return QStringLiteral("Update Connection");
    case OnboardingReason::Misconfigured:
        return QStringLiteral("Fix Connection");
    case OnboardingReason::PreviousError:
        return QStringLiteral("Try Again");
    case OnboardingReason::AlreadyConnected:
        return QStringLiteral("Refresh Connection");
    }
    return {};
}

void OnboardingController::appear()
{
    // A second appear() from the same window would count and report the showing twice.
    if (m_appeared)
        return;
    m_appeared = true;
    UserDefaults defaults;
    // The count starts from 0 when the key is absent, so the first showing stores and reports 1;
    // every onboarding window adds to the same count.
    const qint64 count = defaults.read<qint64>(viewCountKey, 0) + 1;
    defaults.set(viewCountKey, count);
    report(QStringLiteral("onboarding_shown"), {{QStringLiteral("view_count"), count}});
}

void OnboardingController::startConnection()
{
    // Ignored after close and while a connection is under way, so a double click does not schedule
    // two installations.
    if (m_closed || m_screen == Screen::Connecting)
        return;
    // Set before the delay, so the reported time includes StartDelay.
    m_connectionStartTime = m_timeline->now();
    setScreen(Screen::Connecting);
    report(QStringLiteral("onboarding_started"));
    // The installation waits StartDelay; if close() comes in that time, performInstallation
    // returns without installing.
    m_timeline->after(StartDelay, this, [this] { performInstallation(); });
}

void OnboardingController::retryConnection()
{
    report(QStringLiteral("onboarding_retry_clicked"));
    // startConnection applies its own guards, so a retry from a closed window does nothing.
    startConnection();
}

void OnboardingController::openManualSetup()
{
    report(QStringLiteral("onboarding_manual_opened"));
    setShowManualSetup(true);
}

void OnboardingController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closeRequested();
}

void OnboardingController::performInstallation()
{
    if (m_closed)
        return;
    // install() returns its outcome directly. Any failure becomes the error screen's text and is
    // reported with this controller's own error_type code, not the installer's errorType.
    if (const auto failure = m_installer->install()) {
        report(QStringLiteral("onboarding_failed"), {{QStringLiteral("error_type"), errorType(*failure)}});
        setScreen(Screen::Error, errorMessage(*failure));
        return;
    }
    // Milliseconds from start to now, given in seconds: 1250 ms gives 1.25, and the value is 0 if
    // no start was recorded.
    const double seconds = m_connectionStartTime ? double(m_connectionStartTime->msecsTo(m_timeline->now())) / 1000.0 : 0.0;
    report(QStringLiteral("onboarding_completed"), {{QStringLiteral("time_to_complete_seconds"), seconds}});
    writeCompletedRecord();
    setScreen(Screen::Success);
}

QString OnboardingController::errorMessage(const HookInstallerFailure &failure)
{
    if (!failure.error()) {
        // A file-system error: the generic text alone would leave the user nothing to act on.
        return QStringLiteral("An unexpected error occurred.\nPlease try again or use manual setup.\n\n")
            + failure.localizedDescription();
    }
    switch (*failure.error()) {
    case HookInstallerError::ScriptNotFoundInBundle:
        return QStringLiteral("The app bundle is incomplete.\nPlease reinstall Purrview.");
    case HookInstallerError::ScriptNotExecutable:
        return QStringLiteral("Permission issue with hook script.\nTry running as administrator.");
    case HookInstallerError::SettingsVerificationFailed:
        return QStringLiteral("Settings could not be verified.\nTry the manual setup below.");
    case HookInstallerError::PermissionDenied:
        // Names the file or folder and the command that changes it.
        return failure.localizedDescription();
    case HookInstallerError::InvalidSettingsJSON:
        // Refused settings get a text for each problem, built in settingsMessage.
        return settingsMessage(failure);
    case HookInstallerError::InterpreterNotFound:
        return QStringLiteral("Claude Code runs the hook with %1,\nwhich was not found on your PATH.\n"
                              "Install Python 3 (sudo apt install python3),\nthen press Try Again.")
            .arg(HookInterpreter::name);
    }
    return {};
}

// Each reason asks for something else, and none of them for deleting the file: it holds all of the
// user's Claude Code settings.
QString OnboardingController::settingsMessage(const HookInstallerFailure &failure)
{
    QString message;
    // A failure without a problem falls back to the NotJSON text, and an empty problem text leaves
    // its parentheses empty.
    switch (failure.settingsProblem().value_or(HookInstallerFailure::SettingsProblem::NotJSON)) {
    case HookInstallerFailure::SettingsProblem::NotJSON:
        message = QStringLiteral("Your settings.json file contains invalid JSON\n(%1).\nPlease fix it manually; it was left unchanged.");
        break;
    case HookInstallerFailure::SettingsProblem::UnexpectedForm:
        message = QStringLiteral("Your settings.json file has an unexpected form:\n%1.\nPlease fix it manually; it was left unchanged.");
        break;
    case HookInstallerFailure::SettingsProblem::RepeatedKey:
        message = QStringLiteral("Your settings.json file names a key twice:\n%1.\nPlease merge the two; it was left unchanged.");
        break;
    }
    // The problem text fills %1 of the chosen template.
    return message.arg(failure.settingsProblemText());
}

QString OnboardingController::errorType(const HookInstallerFailure &failure)
{
    // File-system errors are reported as "unknown" here, not as "file_system_error" like
    // HookInstallerFailure::errorType.
    if (!failure.error())
        return QStringLiteral("unknown");
    switch (*failure.error()) {
    case HookInstallerError::ScriptNotFoundInBundle:
        return QStringLiteral("script_not_found");
    case HookInstallerError::ScriptNotExecutable:
        return QStringLiteral("not_executable");
    case HookInstallerError::SettingsVerificationFailed:
        return QStringLiteral("verification_failed");
    case HookInstallerError::PermissionDenied:
        return QStringLiteral("permission_denied");
    case HookInstallerError::InvalidSettingsJSON:
        return QStringLiteral("invalid_settings_json");
    case HookInstallerError::InterpreterNotFound:
        return QStringLiteral("interpreter_not_found");
    }
    return QStringLiteral("unknown");
}

QByteArray OnboardingController::completedRecord(const QDateTime &now)
{
    // Converted to UTC first: 14:05:09 at UTC+2 gives "...T12:05:09Z", and milliseconds are
    // dropped.
    const QString timestamp = now.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    // Built as a string, which needs no escaping because the timestamp holds only digits, dashes,
    // colons and the letters T and Z.
    return QStringLiteral("{\"status\":\"completed\",\"timestamp\":\"%1\"}").arg(timestamp).toUtf8();
}

void OnboardingController::setScreen(Screen screen, const QString &errorMessage)
{
    // The error text is compared too, so a second error with a different message still notifies;
    // errorMessage and connectionStatus share this signal.
    if (m_screen == screen && m_errorMessage == errorMessage)
        return;
    m_screen = screen;
    m_errorMessage = errorMessage;
    Q_EMIT currentScreenChanged();
}

void OnboardingController::report(const QString &event, QVariantMap properties)
{
    // Every event carries the reason's code, which replaces any "reason" the caller passed.
    properties.insert(QStringLiteral("reason"), Onboarding::reasonCode(m_reason));
    Q_EMIT usageEvent(event, properties);
}

// Rewritten in place, never replaced: the status watcher follows the file it opened. Failures are
// of no consequence to the user, who is connected either way.
void OnboardingController::writeCompletedRecord() const
{
    // HomeFolder::path() joined with .purrview. The result of mkpath is ignored, so a failure
    // there shows only as a failed write.
    const QString folder = QDir(HomeFolder::path()).filePath(QStringLiteral(".purrview"));
    QDir().mkpath(folder);
    // The write's outcome is not used.
    InPlaceFileWriter::write(QDir(folder).filePath(QStringLiteral("status.json")), completedRecord(m_timeline->now()),
                             InPlaceFileWriter::Target::ExistingOrNew);
}
