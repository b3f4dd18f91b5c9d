/*
 * Runs the user-facing side of the application. The constructor only wires the two repeating
 * timers and the quit hook. finishLaunching does the real start in a fixed order: skin library,
 * tray menu and status item, hook check and status reset, floating panel, status watching,
 * onboarding and launch events. The status item must exist before the floating panel, because the
 * panel's context-menu choice reads hasTray from it. Menu actions arrive as StatusMenu signals and
 * are either answered here or passed on as signals for the window owner.
 */
#include "ApplicationShell.h"

#include "AboutBox.h"
#include "ForegroundDialog.h"
#include "PanelSettings.h"
#include "StatusFileReset.h"
#include "StatusItem.h"
#include "StatusMenu.h"
#include "UpdateChecker.h"
#include "UserDefaults.h"
#include "platform/Console.h"
#include "platform/NotificationCenter.h"
#include "status/AnalyticsManager.h"
#include "status/MultiSessionManager.h"
#include "status/PreferencesManager.h"
#include "status/StatusManager.h"
#include "window/FloatingPanel.h"
#include "window/SkinMenuSource.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The view loaded into every floating panel, including each one remade by remakeFloatingPanel.
const QUrl floatingContent(QStringLiteral("qrc:/Purrview/Window/FloatingContent.qml"));
const QUrl skinMenu(QStringLiteral("qrc:/Purrview/SkinUi/SkinSelectorPopover.qml"));

} // namespace

ApplicationShell::ApplicationShell(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The timers are only configured here. Both start at the end of finishLaunching and stop in
    // terminate: the hook check every 300000 ms (five minutes), the heartbeat slot every hour.
    m_hookStatusCheckTimer.setInterval(HookCheckIntervalMs);
    m_dailyHeartbeatTimer.setInterval(HeartbeatIntervalMs);
    connect(&m_hookStatusCheckTimer, &QTimer::timeout, this, &ApplicationShell::hookStatusDidChange);
    connect(&m_dailyHeartbeatTimer, &QTimer::timeout, &m_services.analytics,
            &AnalyticsManager::sendDailyHeartbeatIfNeeded);
    // Quitting from the menu or from anywhere else also reaches terminate this way, so the timers
    // and the status watching stop.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ApplicationShell::terminate);
}

ApplicationShell::~ApplicationShell() = default;

void ApplicationShell::finishLaunching()
{
    // Parented to the shell, so it lives as long as the shell. Until this line m_updateChecker is
    // null and checkForUpdates does nothing.
    m_updateChecker = new UpdateChecker(this);
    connect(m_updateChecker, &UpdateChecker::checked, this,
            [this](const UpdateChecker::Outcome &outcome) { showUpdateOutcome(outcome.text, outcome.link); });
    m_services.ensureSkinLibrary();
    // Must come before createFloatingPanel, which dereferences m_statusItem to read hasTray.
    setupStatusBar();
    // A stale status is reset before anything watches it: the panel's views start the watching
    // as soon as they are made.
    m_hookInstaller.checkInstallation();
    // Read once and used twice: to reset a stale status file now, and to ask for onboarding only
    // after the watching has started.
    const bool installed = m_hookInstaller.installationStatus() == InstallationStatus::Installed;
    if (!installed)
        StatusFileReset::resetToIdle();
    createFloatingPanel();
    showFloatingWindow();
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this, &ApplicationShell::onPosted);

    // The dot is coloured from the check made above, without checking again. The five-minute
    // recheck only starts after that.
    m_services.status.startMonitoring();
    m_statusItem->setStatus(m_hookInstaller.installationStatus());
    m_hookStatusCheckTimer.start();

    if (!installed)
        requestOnboarding();
    // Emitted after requestOnboarding, so the flag matches whether onboarding was requested on
    // this launch.
    Q_EMIT launchFeedbackRequested(!installed);
    sendAppLaunched();
    m_services.analytics.trackLayoutOnLaunch(m_services.preferences.layoutMode(),
                                             m_services.sessions.instanceCount(),
                                             m_services.preferences.windowSize());
    // Written on every launch whether or not analytics is enabled, unlike the app_launched event,
    // which is skipped when analytics is off.
    UserDefaults().set(AnalyticsManager::lastHeartbeatDateKey, m_services.analytics.todayString());
    m_dailyHeartbeatTimer.start();
}

void ApplicationShell::terminate()
{
    // Reached through aboutToQuit and also callable directly. Stopping a QTimer that has already
    // stopped is harmless.
    m_services.status.stopMonitoring();
    m_hookStatusCheckTimer.stop();
    m_dailyHeartbeatTimer.stop();
}

void ApplicationShell::hookStatusDidChange()
{
    // Runs from the five-minute timer and from the HookStatusChanged notification. The null check
    // covers a direct call made before setupStatusBar.
    m_hookInstaller.checkInstallation();
    if (m_statusItem)
        m_statusItem->setStatus(m_hookInstaller.installationStatus());
}

void ApplicationShell::showAbout()
{
    AboutBox::show();
}

void ApplicationShell::showPreferences()
{
    Q_EMIT preferencesWindowRequested(PreferencesInstallationTab);
}

void ApplicationShell::showSetupAssistant()
{
    requestOnboarding();
}

void ApplicationShell::checkForUpdates()
{
    // Null until finishLaunching makes the checker, so an earlier call does nothing.
    if (m_updateChecker)
        m_updateChecker->checkForUpdates();
}

void ApplicationShell::showFeedbackFromMenu()
{
    Q_EMIT feedbackFromMenuRequested();
}

void ApplicationShell::toggleFloatingWindow()
{
    if (!m_floatingPanel)
        return;
    if (m_floatingPanel->isVisible()) {
        // m_statusItem is always set here, because a panel only exists after setupStatusBar has
        // made the item.
        m_floatingPanel->hide();
        // Without a tray the hidden panel was the way to the menu.
        if (!m_statusItem->hasTray())
            Console::printLine(QStringLiteral("Purrview's window is hidden: start Purrview again to show it"));
        return;
    }
    showFloatingWindow();
}

void ApplicationShell::showFloatingWindow()
{
    if (!m_floatingPanel)
        return;
    m_floatingPanel->show();
    // Raising after show also brings an already visible panel to the front, which is what a second
    // start needs.
    m_floatingPanel->raise();
}

void ApplicationShell::recenterWindow()
{
    if (m_floatingPanel)
        m_floatingPanel->recenter();
}

void ApplicationShell::setupStatusBar()
{
    // The menu is made first because the item is given it. Declared after the menu, the item is
    // destroyed before it.
    m_menu = std::make_unique<StatusMenu>();
    std::function<bool()> trayAvailable;
    // Only a set hasTray becomes a function. Its value is copied into the lambda, so later changes
    // to m_services.hasTray are not seen.
    if (const auto hasTray = m_services.hasTray)
        trayAvailable = [hasTray] { return *hasTray; };
    m_statusItem = std::make_unique<StatusItem>(m_menu.get(), trayAvailable);
    connect(m_menu.get(), &StatusMenu::aboutRequested, this, &ApplicationShell::showAbout);
    connect(m_menu.get(), &StatusMenu::preferencesRequested, this, &ApplicationShell::showPreferences);
    connect(m_menu.get(), &StatusMenu::setupAssistantRequested, this, &ApplicationShell::showSetupAssistant);
    connect(m_menu.get(), &StatusMenu::checkForUpdatesRequested, this, &ApplicationShell::checkForUpdates);
    connect(m_menu.get(), &StatusMenu::feedbackRequested, this, &ApplicationShell::showFeedbackFromMenu);
    connect(m_menu.get(), &StatusMenu::toggleWindowRequested, this, &ApplicationShell::toggleFloatingWindow);
    connect(m_menu.get(), &StatusMenu::recenterRequested, this, &ApplicationShell::recenterWindow);
    // Quit goes straight to the application; terminate then runs from aboutToQuit.
    connect(m_menu.get(), &StatusMenu::quitRequested, QCoreApplication::instance(), &QCoreApplication::quit);
}

void ApplicationShell::createFloatingPanel()
{
    PreferencesManager &preferences = m_services.preferences;
    // The content function keeps references to the preferences and sessions, so both must outlive
    // the panel.
    FloatingPanel::Services services = PanelSettings::services(preferences, m_services.sessions);
    // A screens function in the shell's services replaces the panel's default one; an empty one
    // keeps the default.
    if (m_services.screens)
        services.screens = m_services.screens;
    m_floatingPanel = std::make_unique<FloatingPanel>(services, PanelSettings::savedPlacement(preferences),
                                                      m_services.engine);
    PanelSettings::connect(*m_floatingPanel, preferences, m_services.sessions);
    // Set before any change can arrive, then kept in step by hasTrayChanged: the panel offers its
    // own context menu exactly when there is no tray.
    m_floatingPanel->setOffersContextMenu(!m_statusItem->hasTray());
    connect(m_statusItem.get(), &StatusItem::hasTrayChanged, m_floatingPanel.get(),
            [panel = m_floatingPanel.get()](bool hasTray) { panel->setOffersContextMenu(!hasTray); });
    // The panel's request for a context menu is answered by the status item's popUp.
    connect(m_floatingPanel.get(), &FloatingPanel::contextMenuRequested, m_statusItem.get(), &StatusItem::popUp);
    // Queued: the panel that asks is deleted.
    connect(m_floatingPanel.get(), &FloatingPanel::visualOutdated, this, &ApplicationShell::remakeFloatingPanel,
            Qt::QueuedConnection);
    // Set again on every creation, so each remade panel also gets it.
    SkinMenuSource::shared().setSource(skinMenu);
    m_floatingPanel->setContentSource(floatingContent);
}

void ApplicationShell::remakeFloatingPanel()
{
    // Remakes only when there is a panel and it does not report a fitting visual. Otherwise the
    // queued request is a no-op.
    if (!m_floatingPanel || m_floatingPanel->hasFittingVisual())
        return;
    // Read before reset, since the old panel is gone afterwards. A hidden panel is remade hidden.
    const bool shown = m_floatingPanel->isVisible();
    // Deleting the old panel drops all its connections before the new panel is connected, so no
    // signal reaches both.
    m_floatingPanel.reset();
    createFloatingPanel();
    if (shown)
        showFloatingWindow();
}

void ApplicationShell::onPosted(const QString &name)
{
    // Any other notification name is ignored.
    if (name == NotificationCenter::HookStatusChanged)
        hookStatusDidChange();
    else if (name == NotificationCenter::OpenSkinCreator)
        Q_EMIT skinCreatorRequested();
}

void ApplicationShell::showUpdateOutcome(const QString &text, const QUrl &link)
{
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Check for Updates"), text,
                                QMessageBox::Close);
    // Closing the box deletes it, so each check leaves nothing behind; the box has no parent to
    // delete it otherwise.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Plain text, so the outcome text is shown as written and never read as markup.
    box->setTextFormat(Qt::PlainText);
    // Only an outcome with a valid link gets the download button. An invalid QUrl leaves just
    // Close.
    if (link.isValid()) {
        QPushButton *open = box->addButton(QStringLiteral("Open Download Page"), QMessageBox::AcceptRole);
        // The lambda holds its own copy of the link, and its connection goes when the box is
        // deleted.
        connect(open, &QPushButton::clicked, box, [link] { QDesktopServices::openUrl(link); });
    }
    ForegroundDialog::show(box);
}

void ApplicationShell::requestOnboarding()
{
    // Checked afresh, so the setup assistant opened from the menu reflects the current
    // installation, not the one found at launch.
    m_hookInstaller.checkInstallation();
    Q_EMIT onboardingWindowRequested(m_hookInstaller.installationStatus(), m_hookInstaller.hookCompatibility());
}

void ApplicationShell::sendAppLaunched()
{
    // With analytics disabled, the launch event is not sent.
    if (!m_services.analytics.isEnabled())
        return;
    m_services.analytics.send(QStringLiteral("app_launched"),
                              {{QStringLiteral("version"), AnalyticsManager::appVersion()},
                               {QStringLiteral("build"), AnalyticsManager::appBuild()}});
}
