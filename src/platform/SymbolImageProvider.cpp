/*
 * Renders symbol ids into images. The id's first field picks a table entry and the remaining
 * fields give colours. Each SVG is drawn on its own layer, recoloured and composited into the
 * result. Two-tone symbols draw the shape first and the smaller glyph on top.
 */
#include "SymbolImageProvider.h"

#include "SymbolTable.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {
constexpr int DefaultSide = 16;

QColor colorFromHex(const QString &hex)
{
    bool ok = false;
    // Reads AARRGGBB hex; text that fails to parse gives black.
    const uint argb = hex.toUInt(&ok, 16);
    return ok ? QColor::fromRgba(argb) : QColor(Qt::black);
}

QString hexOf(const QColor &color)
{
    // Pads to eight digits, so opaque black is written "ff000000" and colorFromHex reads it back
    // the same.
    return QStringLiteral("%1").arg(color.rgba(), 8, 16, QLatin1Char('0'));
}

// The SVG drawn in one flat colour: the files use currentColor, so only their shape counts.
void paintTinted(QPainter &painter, const QString &file, const QColor &color, const QRectF &bounds,
                 QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver)
{
    // A separate layer keeps the recolouring from touching what is already drawn on the target.
    QImage layer(painter.device()->width(), painter.device()->height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    QSvgRenderer renderer(SymbolTable::resourcePath(file));
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&layerPainter, bounds);
    // SourceIn keeps the layer's alpha and replaces its colour, which turns the shape into one
    // flat colour.
    layerPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    layerPainter.fillRect(layer.rect(), color);
    layerPainter.end();
    painter.setCompositionMode(mode);
    painter.drawImage(0, 0, layer);
}
} // namespace

SymbolImageProvider::SymbolImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage SymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QStringList fields = id.split(QLatin1Char('/'));
    const std::optional<SymbolTable::Symbol> symbol = SymbolTable::symbol(fields.value(0));
    const int width = requestedSize.width() > 0 ? requestedSize.width() : DefaultSide;
    // A missing width gives 16, and a missing height copies the width, so no requested size yields
    // a 16×16 image.
    const int height = requestedSize.height() > 0 ? requestedSize.height() : width;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The size is reported even for an unknown symbol, which gets a fully transparent image.
    if (size)
        *size = image.size();
    if (!symbol)
        return image;

    const QColor color = colorFromHex(fields.value(1));
    const QRectF bounds(0, 0, width, height);
    QPainter painter(&image);
    if (symbol->glyphFile.isEmpty()) {
        paintTinted(painter, symbol->file, color, bounds);
        return image;
    }
    // A third field, even an empty one, makes the symbol two-tone.
    const bool twoTone = fields.size() > 2;
    paintTinted(painter, symbol->file, twoTone ? colorFromHex(fields.at(2)) : color, bounds);
    // A glyphScale of 0.5 gives an inset of 0.25, so on 16×16 the glyph fills the box from 4 to
    // 12.
    const qreal inset = (1.0 - symbol->glyphScale) / 2.0;
    // In one colour the glyph is cut out of the shape, so that it shows whatever lies behind, as
    // a white cross on a white disc would not.
    paintTinted(painter, symbol->glyphFile, twoTone ? color : QColor(Qt::black),
                bounds.adjusted(width * inset, height * inset, -width * inset, -height * inset),
                twoTone ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_DestinationOut);
    return image;
}

QString SymbolImageProvider::imageId(const QString &name, const QColor &color, const QColor &secondaryColor)
{
    // For example "chevron.up" in opaque white gives "chevron.up/ffffffff".
    QString id = name + QLatin1Char('/') + hexOf(color);
    if (secondaryColor.isValid())
        id += QLatin1Char('/') + hexOf(secondaryColor);
    return id;
}
