#pragma once

#include "connection/CopyFlag.h"
#include "connection/HookInstaller.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The state of one preferences window that its tabs share, and the actions of its buttons: the
// selected tab and its report, the window's own hook installer, the alerts after connecting or
// disconnecting, the copy confirmations, the manual-setup disclosure and the support links. The
// window is kept for the life of the application, so all of it survives closing the window.
class PreferencesController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PreferencesWindowHost")
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(HookInstaller *hookInstaller READ hookInstaller CONSTANT)
    Q_PROPERTY(bool showingInstallAlert READ showingInstallAlert WRITE setShowingInstallAlert NOTIFY
                   showingInstallAlertChanged)
    Q_PROPERTY(bool showingUninstallAlert READ showingUninstallAlert WRITE setShowingUninstallAlert NOTIFY
                   showingUninstallAlertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertMessageChanged)
    Q_PROPERTY(CopyFlag *hooksConfigCopied READ hooksConfigCopied CONSTANT)
    Q_PROPERTY(CopyFlag *devContainerCodeCopied READ devContainerCodeCopied CONSTANT)
    Q_PROPERTY(CopyFlag *emailCopied READ emailCopied CONSTANT)
    Q_PROPERTY(bool showManualSetup READ showManualSetup WRITE setShowManualSetup NOTIFY showManualSetupChanged)
    Q_PROPERTY(bool launchAtLoginRegistered READ launchAtLoginRegistered NOTIFY launchAtLoginRegisteredChanged)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY installationChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY installationChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY installationChanged)
    Q_PROPERTY(QString connectLabel READ connectLabel NOTIFY installationChanged)
    Q_PROPERTY(bool canDisconnect READ canDisconnect NOTIFY installationChanged)
    Q_PROPERTY(bool updateRequired READ updateRequired NOTIFY installationChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString supportAddress READ supportAddress NOTIFY supportDetailsChanged)
    Q_PROPERTY(QString websiteAddress READ websiteAddress NOTIFY supportDetailsChanged)
    Q_PROPERTY(QString copyrightNotice READ copyrightNotice NOTIFY supportDetailsChanged)
    Q_PROPERTY(QVariantList troubleshootingItems READ troubleshootingItems CONSTANT)

public:
    enum Tab { SkinsTab, InstallationTab, HistoryTab, AboutTab };
    Q_ENUM(Tab)

    explicit PreferencesController(int selectedTab, QObject *parent = nullptr);

    int selectedTab() const { return m_selectedTab; }
    // A change while the window is on screen is reported; one made before it shows is not.
    void setSelectedTab(int tab);
    HookInstaller *hookInstaller() { return &m_hookInstaller; }
    bool showingInstallAlert() const { return m_showingInstallAlert; }
    void setShowingInstallAlert(bool showing);
    bool showingUninstallAlert() const { return m_showingUninstallAlert; }
    void setShowingUninstallAlert(bool showing);
    QString alertMessage() const { return m_alertMessage; }
    CopyFlag *hooksConfigCopied() { return &m_hooksConfigCopied; }
    CopyFlag *devContainerCodeCopied() { return &m_devContainerCodeCopied; }
    CopyFlag *emailCopied() { return &m_emailCopied; }
    bool showManualSetup() const { return m_showManualSetup; }
    void setShowManualSetup(bool show);
    bool launchAtLoginRegistered() const { return m_launchAtLoginRegistered; }
    // How the installer's state shows in the Installation tab's status row and buttons.
    QString statusSymbol() const;
    QColor statusColor() const;
    QString statusText() const;
    QString connectLabel() const;
    bool canDisconnect() const;
    bool updateRequired() const;
    QString versionText() const;
    QString supportAddress() const { return m_supportAddress; }
    QString websiteAddress() const { return m_websiteAddress; }
    QString copyrightNotice() const;
    QVariantList troubleshootingItems() const;

    // "Skins", "Installation", "History", "About"; "Unknown" for any other index.
    static QString tabName(int tab);
    // "5m", "1h", "1h 5m": whole minutes of the stored seconds.
    Q_INVOKABLE static QString staleTimeoutLabel(double seconds);
    // Where the slider stands for a stored value: inside 300 to 7200 s, the default for a value
    // that is no number. The slider writes only what the user moves it to.
    Q_INVOKABLE static double staleTimeoutSliderValue(double seconds);
    // Hours, minutes and seconds in the user's locale, without a date.
    Q_INVOKABLE static QString timeText(const QDateTime &time);
    // "mailto:<address>?subject=<encoded subject>", or nothing when that forms no URL.
    static std::optional<QUrl> supportMailUrl(const QString &address, const QString &subject);

    // The window came on screen (check the installation, read the login item, report the tab)
    // or went away.
    void setOnScreen(bool onScreen);

    Q_INVOKABLE void connectHooks();
    Q_INVOKABLE void updateHooks();
    Q_INVOKABLE void disconnectHooks();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void readLaunchAtLogin();

    Q_INVOKABLE void openSupportEmail(const QString &subject);
    Q_INVOKABLE void openWebsite();
    Q_INVOKABLE void openInstructions();

    // For tests: the support details (the build's by default) and the copy buttons' clock.
    void setSupportDetails(const QString &address, const QString &website, const QString &copyrightHolder);
    void setTimeline(Timeline &timeline);

Q_SIGNALS:
    void selectedTabChanged();
    void showingInstallAlertChanged();
    void showingUninstallAlertChanged();
    void alertMessageChanged();
    void showManualSetupChanged();
    void launchAtLoginRegisteredChanged();
    void supportDetailsChanged();
    void installationChanged();
    // The tab the user is looking at, by name, for the usage report.
    void tabViewed(const QString &name);

private:
    enum class Alert { Install, Uninstall };

    void runInstall(const QString &successMessage, const QString &failurePrefix);
    void showAlert(Alert alert, const QString &message);
    void onNotification(const QString &name);

    HookInstaller m_hookInstaller;
    int m_selectedTab;
    bool m_onScreen = false;
    bool m_showingInstallAlert = false;
    bool m_showingUninstallAlert = false;
    QString m_alertMessage;
    CopyFlag m_hooksConfigCopied;
    CopyFlag m_devContainerCodeCopied;
    CopyFlag m_emailCopied;
    bool m_showManualSetup = false;
    bool m_launchAtLoginRegistered = false;
    QString m_supportAddress;
    QString m_websiteAddress;
    QString m_copyrightHolder;
};
