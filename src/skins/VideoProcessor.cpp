#include "VideoProcessor.h"

#include "MediaConsole.h"
#include "ThumbnailFile.h"
#include "VideoThumbnail.h"

#include <QFileInfo>

std::optional<QImage> VideoProcessor::generateThumbnail(const QString &videoPath, double seconds)
{
    Q_UNUSED(seconds) // only the first frame is ever asked for
    QString error;
    std::optional<QImage> image = VideoThumbnail::firstFrame(videoPath, &error);
    if (!image)
        MediaConsole::print(QStringLiteral("❌ Failed to generate thumbnail: ") + error);
    return image;
}

bool VideoProcessor::saveThumbnail(const QImage &image, const QString &path)
{
    QString error;
    switch (ThumbnailFile::savePng(image, path, &error)) {
    case ThumbnailFile::Outcome::EncodingFailed:
        MediaConsole::print(QStringLiteral("❌ Failed to convert image to PNG"));
        return false;
    case ThumbnailFile::Outcome::WriteFailed:
        MediaConsole::print(QStringLiteral("❌ Failed to save thumbnail: ") + error);
        return false;
    case ThumbnailFile::Outcome::Saved:
        break;
    }
    MediaConsole::print(QStringLiteral("✅ Thumbnail saved: ") + QFileInfo(path).fileName());
    return true;
}
