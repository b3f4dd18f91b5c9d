#include "ApplicationIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

const QString picture(QStringLiteral(":/purrview/icon/purrview.svg"));

} // namespace

QIcon ApplicationIcon::icon()
{
    // Drawn here rather than left to an icon engine plugin, which a minimal Qt may lack.
    QSvgRenderer renderer(picture);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void ApplicationIcon::apply()
{
    QGuiApplication::setWindowIcon(icon());
}
