#include "StatusItem.h"

#include "StatusMenu.h"
#include "TrayIconImage.h"
#include "platform/Console.h"

#include <QCursor>
#include <QSystemTrayIcon>

StatusItem::StatusItem(StatusMenu *menu, std::optional<bool> hasTray, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
{
    if (!hasTray.value_or(QSystemTrayIcon::isSystemTrayAvailable())) {
        Console::printLine(
            QStringLiteral("⚠️ No system tray on this desktop: right-click the cat window for Purrview's menu"));
        return;
    }
    m_tray = new QSystemTrayIcon(TrayIconImage::icon(m_status), this);
    m_tray->setToolTip(QStringLiteral("Purrview"));
    m_tray->setContextMenu(m_menu);
    // A left click opens the menu too, as the right click does.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            popUp(QCursor::pos());
    });
    m_tray->show();
}

StatusItem::~StatusItem() = default;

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
