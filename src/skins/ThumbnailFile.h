#pragma once

#include <QImage>
#include <QString>

// Writes thumbnails as PNG files; shared by the video, GIF and Lottie thumbnail makers.
namespace ThumbnailFile {

// The console lines of one thumbnail maker.
struct Messages {
    QString conversionFailed; // the whole line
    QString saveFailed;       // followed by the system's reason
    QString saved;            // followed by the file name
};

// Encodes first, then writes (replacing a file that is there); prints one line either way.
bool savePng(const QImage &image, const QString &path, const Messages &messages);

// The whole of `frame` scaled into a transparent width x height image, keeping its aspect
// ratio and centred.
QImage fitted(const QImage &frame, int width, int height);

} // namespace ThumbnailFile
