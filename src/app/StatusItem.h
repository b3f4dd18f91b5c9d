#pragma once

#include "connection/InstallationStatus.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QSystemTrayIcon;
class StatusMenu;

// The tray's cat with its status dot and the application's menu. Where the desktop has no tray it
// says so; the floating window then offers the same menu on a right-click (popUp). A tray that
// comes or goes while the application runs (a panel started late, or restarted) is followed.
class StatusItem : public QObject
{
    Q_OBJECT

public:
    static constexpr int TrayCheckIntervalMs = 2000;

    // `trayAvailable` tells whether the desktop has a tray now; the system is asked unless given.
    explicit StatusItem(StatusMenu *menu, std::function<bool()> trayAvailable = {}, QObject *parent = nullptr);
    ~StatusItem() override;

    bool hasTray() const { return m_tray != nullptr; }
    InstallationStatus status() const { return m_status; }
    void setStatus(InstallationStatus status);
    // Opens the menu at a point on the screen.
    void popUp(QPoint globalPosition);

Q_SIGNALS:
    void hasTrayChanged(bool hasTray);

private:
    void followTray();
    void showTrayIcon();

    StatusMenu *m_menu;
    std::function<bool()> m_trayAvailable;
    QTimer m_trayCheck;
    QSystemTrayIcon *m_tray = nullptr;
    InstallationStatus m_status = InstallationStatus::NotInstalled;
};
