#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The thumbnail of an MP4 skin: the first frame of a video, upright, at the video's pixel size.
namespace VideoThumbnail {
std::optional<QImage> firstFrame(const QString &videoPath, QString *error);
} // namespace VideoThumbnail
