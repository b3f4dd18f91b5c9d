/*
 * Draws the tray cat at a given device scale: a white cat, a thin dark outline made from four
 * shifted copies, and a coloured status dot. The icon bundles the 1x and 2x drawings. All
 * coordinates are in points of the 20-point side.
 */
#include "TrayIconImage.h"

#include "platform/SymbolImageProvider.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Bottom-right, one point in from the right and bottom edges.
constexpr QRectF dotBounds(13, 13, 6, 6);
// How far, in points, each outline copy is shifted from the cat.
constexpr qreal outlineOffset = 0.75;

QImage catImage(const QColor &color, int side)
{
    SymbolImageProvider provider;
    // An empty QColor is passed as the provider's other colour.
    const QString id = SymbolImageProvider::imageId(QStringLiteral("cat.fill"), color, QColor());
    return provider.requestImage(id, nullptr, QSize(side, side));
}

} // namespace

QImage TrayIconImage::draw(InstallationStatus status, qreal scale)
{
    // At scale 2.0 the image is 40 x 40 pixels, but with its pixel ratio set it is still painted
    // in 20-point coordinates.
    const int pixels = qRound(Side * scale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage outline = catImage(QColor(0, 0, 0, 170), pixels);
    const QImage cat = catImage(Qt::white, pixels);
    // Dark copies shifted left, right, up and down leave a rim after the white cat is drawn over
    // them.
    for (const QPointF offset : {QPointF(-outlineOffset, 0), QPointF(outlineOffset, 0), QPointF(0, -outlineOffset),
                                 QPointF(0, outlineOffset)})
        painter.drawImage(QRectF(offset, QSizeF(Side, Side)), outline);
    painter.drawImage(QRectF(0, 0, Side, Side), cat);

    // The dot's fill takes the status colour, and a thin white ring sets it apart from the cat.
    painter.setBrush(Installation::color(status));
    painter.setPen(QPen(Qt::white, 0.5));
    painter.drawEllipse(dotBounds);
    return image;
}

QIcon TrayIconImage::icon(InstallationStatus status)
{
    QIcon icon;
    for (qreal scale : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(draw(status, scale)));
    return icon;
}
