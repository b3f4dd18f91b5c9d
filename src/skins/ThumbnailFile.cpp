/*
 * Encodes thumbnails as PNG files and fits a frame into a fixed transparent box, printing one
 * console line for each save.
 */
#include "ThumbnailFile.h"

#include "platform/Console.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace ThumbnailFile {

bool savePng(const QImage &image, const QString &path, const Messages &messages)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means a failed encode never opens, and so never truncates, a file
    // already at the path.
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        Console::printLine(messages.conversionFailed);
        return false;
    }
    QFile file(path);
    // A short write counts as a failure just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size()) {
        Console::printLine(messages.saveFailed + file.errorString());
        return false;
    }
    Console::printLine(messages.saved + QFileInfo(path).fileName());
    return true;
}

QImage fitted(const QImage &frame, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A null or zero-height frame gives the transparent image with nothing drawn.
    if (frame.isNull() || frame.height() == 0)
        return image;
    const double aspect = double(frame.width()) / frame.height();
    // Example: a 400x200 frame into 200x200 has aspect 2 and is drawn 200x100 at y 50; a 100x200
    // frame has aspect 0.5 and is drawn 100x200 at x 50.
    const QRectF target = aspect > 1
        ? QRectF(0, (height - width / aspect) / 2, width, width / aspect)
        : QRectF((width - aspect * height) / 2, 0, aspect * height, height);
    QPainter painter(&image);
    // Source mode copies the frame's alpha as it is instead of blending it over the transparent
    // fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
    return image;
}

} // namespace ThumbnailFile
