#pragma once

#include "LottieValidationError.h"

#include <QImage>
#include <QString>

#include <optional>

// Checks that a file is a Lottie animation that the player can load, and makes the thumbnail
// of a Lottie skin. Safe to call from any thread.
class LottieValidator
{
public:
    // None when the file is a loadable Lottie document, else why not.
    static std::optional<LottieValidationError> validate(const QString &path);
    // The first frame fitted into a transparent width x height image, centred.
    static std::optional<QImage> generateThumbnail(const QString &path, int width, int height);
    // Writes the image as PNG, replacing a file that is there.
    static bool saveThumbnail(const QImage &image, const QString &path);

    LottieValidator() = delete;
};
