#pragma once

#include "connection/InstallationStatus.h"

#include <QObject>
#include <QPoint>

#include <optional>

class QSystemTrayIcon;
class StatusMenu;

// The tray's cat with its status dot and the application's menu. Where the desktop has no tray it
// says so once; the floating window then offers the same menu on a right-click (popUp).
class StatusItem : public QObject
{
    Q_OBJECT

public:
    // `hasTray` is asked of the desktop unless a test decides it.
    explicit StatusItem(StatusMenu *menu, std::optional<bool> hasTray = std::nullopt, QObject *parent = nullptr);
    ~StatusItem() override;

    bool hasTray() const { return m_tray != nullptr; }
    InstallationStatus status() const { return m_status; }
    void setStatus(InstallationStatus status);
    // Opens the menu at a point on the screen.
    void popUp(QPoint globalPosition);

private:
    StatusMenu *m_menu;
    QSystemTrayIcon *m_tray = nullptr;
    InstallationStatus m_status = InstallationStatus::NotInstalled;
};
