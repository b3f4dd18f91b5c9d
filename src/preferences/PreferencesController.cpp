/*
 * Holds the preferences window's shared state and carries out its buttons. Each setter stores a
 * value and emits its change signal only when the value differs. The Installation tab's status row
 * is worked out afresh on each read from the window's own HookInstaller. Whenever the installer
 * reports a new status or compatibility, that row is announced again through installationChanged.
 * Connect, Update and Disconnect call the installer, re-check it on success, and then raise the
 * matching alert with one shared message. Coming on screen triggers a check, a login-item read and
 * a tab report, and tab changes are reported only while the window is shown.
 */
#include "PreferencesController.h"

#include "platform/LoginItem.h"
#include "platform/NotificationCenter.h"
#include "platform/ResourceLocator.h"
#include "platform/SystemColor.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {
// Indexed in the Tab enum's order, so tabName(SkinsTab) is "Skins". A new tab needs an entry here
// in the same position, or it is reported as "Unknown".
const QStringList tabNames = {QStringLiteral("Skins"), QStringLiteral("Installation"), QStringLiteral("History"),
                              QStringLiteral("About")};

// Slider bounds in seconds: staleTimeoutLabel shows 300 s as "5m" and 7200 s as "2h". The default
// of 1800 s ("30m") is where a stored value that is no number puts the slider.
constexpr double staleTimeoutMinimum = 300;
constexpr double staleTimeoutMaximum = 7200;
constexpr double staleTimeoutDefault = 1800;

// A map with "issue" and "solution" keys, which is the shape of each entry that
// troubleshootingItems returns.
QVariantMap troubleshootingItem(const QString &issue, const QString &solution)
{
    return {{QStringLiteral("issue"), issue}, {QStringLiteral("solution"), solution}};
}

QString failureMessage(const QString &prefix, const HookInstallerFailure &failure)
{
    return prefix + failure.localizedDescription();
}
} // namespace

PreferencesController::PreferencesController(int selectedTab, QObject *parent)
    : QObject(parent)
    , m_selectedTab(selectedTab)
    , m_supportAddress(QStringLiteral(PURRVIEW_SUPPORT_EMAIL))
    , m_websiteAddress(QStringLiteral(PURRVIEW_WEBSITE_URL))
    , m_copyrightHolder(QStringLiteral(PURRVIEW_COPYRIGHT_HOLDER))
{
    // A connection made elsewhere (onboarding, another window) shows here at once.
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this, &PreferencesController::onNotification);
    // Both installer signals feed the one installationChanged signal. So the status symbol,
    // colour, text, connect label, canDisconnect and updateRequired are all re-announced when
    // either the status or the hook compatibility moves.
    for (const auto signal : {&HookInstaller::installationStatusChanged, &HookInstaller::hookCompatibilityChanged})
        connect(&m_hookInstaller, signal, this, &PreferencesController::installationChanged);
}

// An unchanged tab returns here, so it produces neither a signal nor a report. A tab chosen while
// the window is hidden is reported later by setOnScreen when the window appears.
void PreferencesController::setSelectedTab(int tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged();
    if (m_onScreen)
        Q_EMIT tabViewed(tabName(tab));
}

// This equality guard, shared by the other setters here, means that writing the current value
// emits nothing.
void PreferencesController::setShowingInstallAlert(bool showing)
{
    if (showing == m_showingInstallAlert)
        return;
    m_showingInstallAlert = showing;
    Q_EMIT showingInstallAlertChanged();
}

void PreferencesController::setShowingUninstallAlert(bool showing)
{
    if (showing == m_showingUninstallAlert)
        return;
    m_showingUninstallAlert = showing;
    Q_EMIT showingUninstallAlertChanged();
}

void PreferencesController::setShowManualSetup(bool show)
{
    if (show == m_showManualSetup)
        return;
    m_showManualSetup = show;
    Q_EMIT showManualSetupChanged();
}

// There is one symbol per InstallationStatus. The final empty string is reached only by a value
// outside the five cases.
QString PreferencesController::statusSymbol() const
{
    switch (m_hookInstaller.installationStatus()) {
    case InstallationStatus::NotInstalled:
        return QStringLiteral("xmark.circle.fill");
    case InstallationStatus::PartiallyInstalled:
        return QStringLiteral("exclamationmark.triangle.fill");
    case InstallationStatus::Installing:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case InstallationStatus::Installed:
        return QStringLiteral("checkmark.circle.fill");
    case InstallationStatus::Error:
        return QStringLiteral("xmark.octagon.fill");
    }
    return {};
}

QColor PreferencesController::statusColor() const
{
    const InstallationStatus status = m_hookInstaller.installationStatus();
    // The tab's warning is orange, as its hook update box is, where the tray's small dot is yellow.
    return status == InstallationStatus::PartiallyInstalled ? SystemColor::orange() : Installation::color(status);
}

QString PreferencesController::statusText() const
{
    switch (m_hookInstaller.installationStatus()) {
    case InstallationStatus::NotInstalled:
        return QStringLiteral("Not Installed");
    case InstallationStatus::PartiallyInstalled:
        return QStringLiteral("Partially Installed");
    case InstallationStatus::Installing:
        return QStringLiteral("Installing...");
    case InstallationStatus::Installed:
        return QStringLiteral("Installed");
    case InstallationStatus::Error:
        return QStringLiteral("Error");
    }
    return {};
}

// Only Installed offers "Reconnect". Every other status, including Error and Installing, shows
// "Connect".
QString PreferencesController::connectLabel() const
{
    return m_hookInstaller.installationStatus() == InstallationStatus::Installed ? QStringLiteral("Reconnect")
                                                                                  : QStringLiteral("Connect");
}

// Only NotInstalled turns Disconnect off. PartiallyInstalled, Installing, Error and Installed all
// allow it.
bool PreferencesController::canDisconnect() const
{
    return m_hookInstaller.installationStatus() != InstallationStatus::NotInstalled;
}

// This is read from hookCompatibility, not from the installation status, so it follows
// hookCompatibilityChanged.
bool PreferencesController::updateRequired() const
{
    return m_hookInstaller.hookCompatibility() == HookCompatibility::Incompatible;
}

QString PreferencesController::versionText() const
{
    return QStringLiteral("Version %1 (Build %2)")
        .arg(QStringLiteral(PURRVIEW_VERSION), QStringLiteral(PURRVIEW_BUILD_NUMBER));
}

// An empty holder hides the whole notice instead of printing the year alone. A holder "Example"
// gives "© <build year> Example".
QString PreferencesController::copyrightNotice() const
{
    if (m_copyrightHolder.isEmpty())
        return {};
    return QStringLiteral("© %1 %2").arg(QStringLiteral(PURRVIEW_BUILD_YEAR), m_copyrightHolder);
}

// The list is built afresh on each call. The property is CONSTANT, so it carries no change signal.
QVariantList PreferencesController::troubleshootingItems() const
{
    return {
        troubleshootingItem(QStringLiteral("Hooks not working after installation"),
                            QStringLiteral("Restart Claude Code completely. The hooks only load when Claude Code "
                                           "starts.")),
        troubleshootingItem(QStringLiteral("Red dot in the tray (not installed)"),
                            QStringLiteral("Click 'Connect' above or follow the manual setup steps above.")),
        troubleshootingItem(QStringLiteral("Yellow dot in the tray (partially installed)"),
                            QStringLiteral("The hook script is missing or outdated, or settings.json is not "
                                           "configured. Click 'Update Hooks Now' when it is shown, else "
                                           "'Connect', to bring both up to date.")),
        troubleshootingItem(QStringLiteral("App shows 'idle' even when Claude is working"),
                            QStringLiteral("Check that hooks are installed (green dot in the tray). If using Dev "
                                           "Containers, see instructions below.")),
        troubleshootingItem(QStringLiteral("Claude Code says 'hook failed: python3: not found'"),
                            QStringLiteral("Claude Code runs the hook with python3, which must be on your PATH (in "
                                           "a dev container, inside the container). Install Python 3, for example "
                                           "with 'sudo apt install python3', then restart Claude Code.")),
    };
}

// Any int is bounds-checked here: 1 gives "Installation", while -1 or 4 give "Unknown".
// setSelectedTab stores whatever int it receives, so out-of-range tabs end up here.
QString PreferencesController::tabName(int tab)
{
    return tab >= 0 && tab < tabNames.size() ? tabNames.at(tab) : QStringLiteral("Unknown");
}

// Seconds are truncated toward zero to whole minutes. For example, 3900 s becomes 65 min, which is
// "1h 5m"; 3600 becomes "1h"; 299 becomes "4m". A negative input stays below 60, so -150 prints as
// "-2m".
QString PreferencesController::staleTimeoutLabel(double seconds)
{
    const double minutes = std::trunc(seconds / 60);
    // Beyond what the slider can set; said plainly instead of overflowing.
    if (!std::isfinite(minutes) || std::abs(minutes) > 9.0e15)
        return QStringLiteral("-");
    const auto m = qint64(minutes);
    if (m < 60)
        return QStringLiteral("%1m").arg(m);
    const qint64 hours = m / 60;
    const qint64 rest = m % 60;
    return rest == 0 ? QStringLiteral("%1h").arg(hours) : QStringLiteral("%1h %2m").arg(hours).arg(rest);
}

// NaN or infinity falls back to 1800, and any other value is clamped: 60 becomes 300 and 10000
// becomes 7200. Only the slider's position comes from this; the stored value is not rewritten.
double PreferencesController::staleTimeoutSliderValue(double seconds)
{
    if (!std::isfinite(seconds))
        return staleTimeoutDefault;
    return std::clamp(seconds, staleTimeoutMinimum, staleTimeoutMaximum);
}

QString PreferencesController::timeText(const QDateTime &time)
{
    // The locale has no medium format: its short time with the seconds added.
    const QLocale locale;
    // Seconds are added only when the short format has no 's', so "h:mm AP" becomes "h:mm:ss AP".
    // A format without "mm" is left unchanged, and its result then has no seconds.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains(u's'))
        format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return locale.toString(time.toLocalTime().time(), format);
}

std::optional<QUrl> PreferencesController::supportMailUrl(const QString &address, const QString &subject)
{
    // The subject is percent-encoded so that spaces or '&' cannot break the query, while the
    // address is inserted as given. StrictMode leaves an ill-formed URL invalid instead of
    // repairing it. An empty address is refused even when the URL parses, as "mailto:?subject=Hi"
    // would.
    const QByteArray encoded = QUrl::toPercentEncoding(subject);
    const QUrl url(QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + QString::fromLatin1(encoded),
                   QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

// Only a real change acts, so a repeated visibleChanged(true) does not re-check. Hiding just
// clears the flag. Showing re-checks the installer, re-reads the login item and reports the tab
// that is now on screen.
void PreferencesController::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    if (!onScreen)
        return;
    m_hookInstaller.checkInstallation();
    readLaunchAtLogin();
    Q_EMIT tabViewed(tabName(m_selectedTab));
}

void PreferencesController::connectHooks()
{
    runInstall(QStringLiteral("✅ Connected successfully! Restart Claude Code to activate."),
               QStringLiteral("❌ Connection failed: "));
}

void PreferencesController::updateHooks()
{
    runInstall(QStringLiteral("✅ Hooks updated successfully!"), QStringLiteral("❌ Update failed: "));
}

// On failure, the alert shows the prefix followed by the installer's description, and the status
// stays as the installer set it. On success, the installer is re-checked before the alert, so the
// status row and update box already show the new state when the alert opens. Connect and Update
// both use the install alert.
void PreferencesController::runInstall(const QString &successMessage, const QString &failurePrefix)
{
    const auto failure = m_hookInstaller.install();
    if (failure) {
        // The status row keeps what the installer set for the failure.
        showAlert(Alert::Install, failureMessage(failurePrefix, *failure));
        return;
    }
    // A fresh check, so that the update box goes once the hooks are current.
    m_hookInstaller.checkInstallation();
    showAlert(Alert::Install, successMessage);
}

// Follows the same pattern as runInstall but uses the uninstall alert. After a successful
// disconnect, the re-check moves canDisconnect and the status row to the new state.
void PreferencesController::disconnectHooks()
{
    const auto failure = m_hookInstaller.uninstall();
    if (failure) {
        showAlert(Alert::Uninstall, failureMessage(QStringLiteral("❌ Disconnect failed: "), *failure));
        return;
    }
    m_hookInstaller.checkInstallation();
    showAlert(Alert::Uninstall, QStringLiteral("Disconnected from Claude Code"));
}

// A manual re-check, whose results arrive through the installer signals connected in the
// constructor.
void PreferencesController::refresh()
{
    m_hookInstaller.checkInstallation();
}

// Registration is judged only by whether the login item's entry file exists. The signal fires only
// when that answer flips.
void PreferencesController::readLaunchAtLogin()
{
    const bool registered = QFileInfo::exists(LoginItem::entryPath());
    if (registered == m_launchAtLoginRegistered)
        return;
    m_launchAtLoginRegistered = registered;
    Q_EMIT launchAtLoginRegisteredChanged();
}

// The message is set before the flag, so anything reacting to the flag already reads the new text.
// Both alerts share m_alertMessage, so an alert that is already showing stays open and only its
// text is replaced.
void PreferencesController::showAlert(Alert alert, const QString &message)
{
    if (message != m_alertMessage) {
        m_alertMessage = message;
        Q_EMIT alertMessageChanged();
    }
    if (alert == Alert::Install)
        setShowingInstallAlert(true);
    else
        setShowingUninstallAlert(true);
}

// Only HookStatusChanged is acted on, and every other posted name is ignored. This runs whether or
// not the window is on screen.
void PreferencesController::onNotification(const QString &name)
{
    if (name == NotificationCenter::HookStatusChanged)
        m_hookInstaller.checkInstallation();
}

void PreferencesController::openSupportEmail(const QString &subject)
{
    // Nothing opens when supportMailUrl refuses the address, for example when the support address
    // is empty.
    if (const auto url = supportMailUrl(m_supportAddress, subject))
        QDesktopServices::openUrl(*url);
}

void PreferencesController::openWebsite()
{
    const QUrl url(m_websiteAddress, QUrl::StrictMode);
    // The website gets the same refusal: when it is empty or not strictly valid, nothing opens.
    if (!m_websiteAddress.isEmpty() && url.isValid())
        QDesktopServices::openUrl(url);
}

void PreferencesController::openInstructions()
{
    const QString name = QStringLiteral("DEV_CONTAINERS.md");
    const QString resources = ResourceLocator::resourcesDirectory();
    const QString installed = QDir(resources).filePath(name);
    const bool haveInstalled = !resources.isEmpty() && QFileInfo(installed).isFile();
    // The copy in the resources directory is preferred. When there is no resources directory, or
    // the file is not there, the working directory's file is used without checking that it exists.
    const QString path = haveInstalled ? installed : QDir::current().filePath(name);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void PreferencesController::setSupportDetails(const QString &address, const QString &website,
                                               const QString &copyrightHolder)
{
    m_supportAddress = address;
    m_websiteAddress = website;
    m_copyrightHolder = copyrightHolder;
    Q_EMIT supportDetailsChanged();
}

void PreferencesController::setTimeline(Timeline &timeline)
{
    // All three copy flags get the same clock, so a test drives their timing together.
    for (CopyFlag *flag : {&m_hooksConfigCopied, &m_devContainerCodeCopied, &m_emailCopied})
        flag->setTimeline(timeline);
}
