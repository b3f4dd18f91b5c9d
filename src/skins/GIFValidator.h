#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The thumbnail of a GIF skin: its first frame fitted into a transparent image.
class GIFValidator
{
public:
    // The first frame scaled to fit width x height, centred, the rest transparent.
    static std::optional<QImage> generateGIFThumbnail(const QString &gifPath, int width, int height);
    // Writes the image as PNG, replacing a file that is there.
    static bool saveGIFThumbnail(const QImage &image, const QString &path);

    GIFValidator() = delete;
};
