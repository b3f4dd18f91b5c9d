#pragma once

#include <QImage>
#include <QString>

// Writes thumbnails as PNG files; shared by the video, GIF and Lottie thumbnail makers.
namespace ThumbnailFile {

enum class Outcome { Saved, EncodingFailed, WriteFailed };

// Encodes first, then writes (replacing a file that is there); `error` gets the system's reason.
Outcome savePng(const QImage &image, const QString &path, QString *error);

// The whole of `frame` scaled into a transparent width x height image, keeping its aspect
// ratio and centred.
QImage fitted(const QImage &frame, int width, int height);

} // namespace ThumbnailFile
