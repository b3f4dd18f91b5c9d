#pragma once

#include "CopyFlag.h"
#include "HookInstallerFailure.h"
#include "OnboardingReason.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

class HookInstaller;
class Timeline;

// What the onboarding window does, without the window: the screen it shows, the welcome texts of
// its reason, the connection attempt with its start delay, the error texts, the view count, the
// usage events and the "completed" record after a success. Each window has its own controller
// with its own installer.
//
// Events leave through usageEvent() whether or not usage data is on; whoever forwards them to the
// analytics client checks that.
class OnboardingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application with the window's reason")
    Q_PROPERTY(OnboardingReason reason READ reason CONSTANT)
    Q_PROPERTY(Screen currentScreen READ currentScreen NOTIFY currentScreenChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY currentScreenChanged)
    Q_PROPERTY(ConnectionStatus connectionStatus READ connectionStatus NOTIFY currentScreenChanged)
    Q_PROPERTY(bool showManualSetup READ showManualSetup WRITE setShowManualSetup NOTIFY showManualSetupChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)
    Q_PROPERTY(CopyFlag *configCopied READ configCopied CONSTANT)
    Q_PROPERTY(CopyFlag *devContainerCopied READ devContainerCopied CONSTANT)

public:
    enum class Screen { Welcome, Connecting, Success, Error };
    Q_ENUM(Screen)
    // What the connection pill in the corner says.
    enum class ConnectionStatus { NotConnected, Connecting, Connected };
    Q_ENUM(ConnectionStatus)

    static inline const QString viewCountKey = QStringLiteral("onboardingViewCount");
    static constexpr std::chrono::milliseconds StartDelay{500};

    explicit OnboardingController(OnboardingReason reason, QObject *parent = nullptr);
    ~OnboardingController() override;

    // For tests: the clock and delayed calls of the flow and of its copy buttons.
    void setTimeline(Timeline &timeline);

    OnboardingReason reason() const { return m_reason; }
    Screen currentScreen() const { return m_screen; }
    QString errorMessage() const { return m_errorMessage; }
    ConnectionStatus connectionStatus() const;
    bool showManualSetup() const { return m_showManualSetup; }
    void setShowManualSetup(bool show);
    QString title() const;
    QString subtitle() const;
    QString buttonText() const;
    CopyFlag *configCopied() { return &m_configCopied; }
    CopyFlag *devContainerCopied() { return &m_devContainerCopied; }

    // The window's content is on screen: counts the showing and reports it. Once per window.
    Q_INVOKABLE void appear();
    // The welcome button: the connecting screen now, the installation after the start delay.
    Q_INVOKABLE void startConnection();
    // "Try Again" on the error screen.
    Q_INVOKABLE void retryConnection();
    // "Need help? View manual setup".
    Q_INVOKABLE void openManualSetup();
    // "Got it", the close button, Esc or the window manager. An installation still waiting for
    // its start delay is dropped, so closing never connects.
    Q_INVOKABLE void close();

    // The error screen's text and the "error_type" code of a failed installation.
    static QString errorMessage(const HookInstallerFailure &failure);
    static QString errorType(const HookInstallerFailure &failure);
    // `{"status":"completed","timestamp":"<UTC, to the second>Z"}`, without a line break.
    static QByteArray completedRecord(const QDateTime &now);

Q_SIGNALS:
    void currentScreenChanged();
    void showManualSetupChanged();
    void usageEvent(const QString &event, const QVariantMap &properties);
    // The window is to be closed; the application closes it.
    void closeRequested();

private:
    void performInstallation();
    void setScreen(Screen screen, const QString &errorMessage = {});
    void report(const QString &event, QVariantMap properties = {});
    void writeCompletedRecord() const;
    static QString settingsMessage(const HookInstallerFailure &failure);

    const OnboardingReason m_reason;
    HookInstaller *m_installer;
    Timeline *m_timeline;
    CopyFlag m_configCopied;
    CopyFlag m_devContainerCopied;
    Screen m_screen = Screen::Welcome;
    QString m_errorMessage;
    std::optional<QDateTime> m_connectionStartTime;
    bool m_showManualSetup = false;
    bool m_appeared = false;
    bool m_closed = false;
};
