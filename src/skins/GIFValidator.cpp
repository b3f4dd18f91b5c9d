#include "GIFValidator.h"

#include "GifReader.h"
#include "MediaConsole.h"
#include "ThumbnailFile.h"

#include <QFileInfo>

std::optional<QImage> GIFValidator::generateGIFThumbnail(const QString &gifPath, int width, int height)
{
    const QString name = QFileInfo(gifPath).fileName();
    GifReader reader(gifPath);
    if (!reader.open()) {
        MediaConsole::print(QStringLiteral("⚠️ Failed to create image source for GIF thumbnail: ") + name);
        return std::nullopt;
    }
    const std::optional<GifReader::Frame> first = reader.readFrame();
    if (!first) {
        MediaConsole::print(QStringLiteral("⚠️ Failed to extract first frame for GIF thumbnail: ") + name);
        return std::nullopt;
    }
    const QImage thumbnail = ThumbnailFile::fitted(first->image, width, height);
    MediaConsole::print(QStringLiteral("✅ Generated GIF thumbnail: ") + name);
    return thumbnail;
}

bool GIFValidator::saveGIFThumbnail(const QImage &image, const QString &path)
{
    QString error;
    switch (ThumbnailFile::savePng(image, path, &error)) {
    case ThumbnailFile::Outcome::EncodingFailed:
        MediaConsole::print(QStringLiteral("❌ Failed to convert GIF thumbnail to PNG"));
        return false;
    case ThumbnailFile::Outcome::WriteFailed:
        MediaConsole::print(QStringLiteral("❌ Failed to save GIF thumbnail: ") + error);
        return false;
    case ThumbnailFile::Outcome::Saved:
        break;
    }
    MediaConsole::print(QStringLiteral("✅ GIF thumbnail saved: ") + QFileInfo(path).fileName());
    return true;
}
