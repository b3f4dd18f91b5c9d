#pragma once

#include "connection/HookCompatibility.h"
#include "connection/HookInstaller.h"
#include "connection/InstallationStatus.h"
#include "window/PanelGeometry.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AnalyticsManager;
class FloatingPanel;
class MultiSessionManager;
class PreferencesManager;
class QQmlEngine;
class StatusItem;
class StatusManager;
class StatusMenu;
class UpdateChecker;

// What the user sees of the running application and when: the tray's cat and menu, the floating
// panel, the update check, the launch steps in their order, the two repeating timers, and the
// termination. The preferences, onboarding and feedback windows are asked for through signals;
// ApplicationWindows answers them.
class ApplicationShell : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        PreferencesManager &preferences;
        AnalyticsManager &analytics;
        StatusManager &status;
        MultiSessionManager &sessions;
        // Makes the skin library (and with it the settings store) when it does not exist yet.
        std::function<void()> ensureSkinLibrary = [] {};
        // The engine of the floating panel's views; none gives the panel one of its own.
        QQmlEngine *engine = nullptr;
        // Asked of the desktop unless set.
        std::optional<bool> hasTray = std::nullopt;
        // The screens the panel is placed on, the primary first; the system's unless set.
        std::function<QList<PanelGeometry::Screen>()> screens = {};
    };

    static constexpr int HookCheckIntervalMs = 300'000;
    static constexpr int HeartbeatIntervalMs = 3'600'000;
    static constexpr int PreferencesInstallationTab = 1;
    static constexpr int PreferencesSkinsTab = 0;

    explicit ApplicationShell(Services services, QObject *parent = nullptr);
    ~ApplicationShell() override;

    // The launch steps, in their order; termination follows the application's aboutToQuit.
    void finishLaunching();
    void terminate();

    // Checks the installation again and recolours the tray's dot.
    void hookStatusDidChange();

    void showAbout();
    void showPreferences();
    void showSetupAssistant();
    void checkForUpdates();
    void showFeedbackFromMenu();
    void toggleFloatingWindow();
    // Shows the floating panel in front, as a second start asks.
    void showFloatingWindow();
    void recenterWindow();

    FloatingPanel *floatingPanel() const { return m_floatingPanel.get(); }
    StatusItem *statusItem() const { return m_statusItem.get(); }
    StatusMenu *menu() const { return m_menu.get(); }
    const HookInstaller &hookInstaller() const { return m_hookInstaller; }
    bool isHookCheckTimerActive() const { return m_hookStatusCheckTimer.isActive(); }
    bool isHeartbeatTimerActive() const { return m_dailyHeartbeatTimer.isActive(); }

Q_SIGNALS:
    // The preferences window, made with `tab` shown when it does not exist yet, else raised.
    void preferencesWindowRequested(int tab);
    // The preferences window on the skins tab, also when it is open on another, with the
    // custom skin creator open.
    void skinCreatorRequested();
    // A new onboarding window, for the installation the check just found.
    void onboardingWindowRequested(InstallationStatus status, HookCompatibility compatibility);
    // At launch, after the onboarding window was or was not opened: the feedback prompt when due.
    void launchFeedbackRequested(bool onboardingWindowOpen);
    // "Give Feedback...", shown whether due or not.
    void feedbackFromMenuRequested();

private:
    void setupStatusBar();
    void createFloatingPanel();
    void remakeFloatingPanel();
    void onPosted(const QString &name);
    void showUpdateOutcome(const QString &text, const QUrl &link);
    void requestOnboarding();
    void sendAppLaunched();

    Services m_services;
    HookInstaller m_hookInstaller;
    std::unique_ptr<StatusMenu> m_menu;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<FloatingPanel> m_floatingPanel;
    UpdateChecker *m_updateChecker = nullptr;
    QTimer m_hookStatusCheckTimer;
    QTimer m_dailyHeartbeatTimer;
};
