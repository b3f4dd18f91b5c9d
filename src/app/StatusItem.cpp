/*
 * Keeps the tray icon in step with the desktop and the installation status. A timer asks every two
 * seconds whether a tray exists, and the icon is created or deleted only when that answer changes.
 * The status is always stored, so an icon created later is drawn with the latest one. Without a
 * tray, the menu is reached through popUp.
 */
#include "StatusItem.h"

#include "StatusMenu.h"
#include "TrayIconImage.h"
#include "platform/Console.h"

#include <QCursor>
#include <QSystemTrayIcon>

namespace {

void sayThereIsNoTray()
{
    Console::printLine(QStringLiteral("⚠️ No system tray on this desktop: right-click the cat window for Purrview's menu"));
}

} // namespace

StatusItem::StatusItem(StatusMenu *menu, std::function<bool()> trayAvailable, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
    , m_trayAvailable(trayAvailable ? std::move(trayAvailable) : &QSystemTrayIcon::isSystemTrayAvailable)
{
    m_trayCheck.setInterval(TrayCheckIntervalMs);
    connect(&m_trayCheck, &QTimer::timeout, this, &StatusItem::followTray);
    m_trayCheck.start();
    // No hasTrayChanged is sent for the first state: callers read hasTray after construction.
    if (m_trayAvailable())
        showTrayIcon();
    else
        sayThereIsNoTray();
}

StatusItem::~StatusItem() = default;

void StatusItem::followTray()
{
    const bool available = m_trayAvailable();
    // Polling sends a signal only on a change, so a steady tray costs nothing more.
    if (available == hasTray())
        return;
    if (available) {
        showTrayIcon();
    } else {
        // m_tray is cleared as the icon is deleted, so hasTray reads false from here on.
        delete std::exchange(m_tray, nullptr);
        sayThereIsNoTray();
    }
    Q_EMIT hasTrayChanged(available);
}

void StatusItem::showTrayIcon()
{
    // m_status is used here so the new icon shows a status set while there was no tray.
    m_tray = new QSystemTrayIcon(TrayIconImage::icon(m_status), this);
    m_tray->setToolTip(QStringLiteral("Purrview"));
    m_tray->setContextMenu(m_menu);
    // A left click opens the menu too, as the right click does.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click (Trigger) opens the menu here. The context menu already handles right
        // clicks.
        if (reason == QSystemTrayIcon::Trigger)
            popUp(QCursor::pos());
    });
    m_tray->show();
}

void StatusItem::setStatus(InstallationStatus status)
{
    m_status = status;
    if (m_tray)
        m_tray->setIcon(TrayIconImage::icon(status));
}

void StatusItem::popUp(QPoint globalPosition)
{
    m_menu->popup(globalPosition);
}
