/*
 * Makes a skin thumbnail from a GIF. GifReader opens the file and composites its first frame onto
 * the full canvas, ThumbnailFile::fitted fits that canvas into width x height, and each outcome is
 * logged with the file name. Saving hands the image to ThumbnailFile::savePng together with its
 * failure and success messages.
 */
#include "GIFValidator.h"

#include "GifReader.h"
#include "ThumbnailFile.h"

#include "platform/Console.h"

#include <QFileInfo>

std::optional<QImage> GIFValidator::generateGIFThumbnail(const QString &gifPath, int width, int height)
{
    const QString name = QFileInfo(gifPath).fileName();
    GifReader reader(gifPath);
    // open() must come first, because readFrame() returns none on a reader that is not open.
    if (!reader.open()) {
        Console::printLine(QStringLiteral("⚠️ Failed to create image source for GIF thumbnail: ") + name);
        return std::nullopt;
    }
    const std::optional<GifReader::Frame> first = reader.readFrame();
    if (!first) {
        Console::printLine(QStringLiteral("⚠️ Failed to extract first frame for GIF thumbnail: ") + name);
        return std::nullopt;
    }
    const QImage thumbnail = ThumbnailFile::fitted(first->image, width, height);
    Console::printLine(QStringLiteral("✅ Generated GIF thumbnail: ") + name);
    return thumbnail;
}

bool GIFValidator::saveGIFThumbnail(const QImage &image, const QString &path)
{
    return ThumbnailFile::savePng(image, path, {QStringLiteral("❌ Failed to convert GIF thumbnail to PNG"),
                                                QStringLiteral("❌ Failed to save GIF thumbnail: "),
                                                QStringLiteral("✅ GIF thumbnail saved: ")});
}
