#pragma once

#include <QImage>
#include <QString>

#include <optional>

class VideoProcessor
{
public:
    // The frame at `seconds` (every caller asks for the first), upright, at the video's pixel size.
    static std::optional<QImage> generateThumbnail(const QString &videoPath, double seconds = 0);
    // Writes the image as PNG, replacing a file that is there.
    static bool saveThumbnail(const QImage &image, const QString &path);
};
