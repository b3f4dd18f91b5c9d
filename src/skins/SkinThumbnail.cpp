/*
 * Makes a skin's thumbnail by choosing, from the animation format, the maker that renders the idle
 * file's first frame and saves it as PNG.
 */
#include "SkinThumbnail.h"

#include "GIFValidator.h"
#include "LottieValidator.h"
#include "VideoProcessor.h"

namespace SkinThumbnail {

bool write(AnimationFormat format, const QString &idleFile, const QString &thumbnailPath)
{
    switch (format) {
    case AnimationFormat::Mp4: {
        const std::optional<QImage> image = VideoProcessor::generateThumbnail(idleFile);
        // Saving is tried only when a frame was produced; a missing frame gives false.
        return image && VideoProcessor::saveThumbnail(*image, thumbnailPath);
    }
    case AnimationFormat::Gif: {
        const std::optional<QImage> image = GIFValidator::generateGIFThumbnail(idleFile, Side, Side);
        return image && GIFValidator::saveGIFThumbnail(*image, thumbnailPath);
    }
    case AnimationFormat::Lottie: {
        const std::optional<QImage> image = LottieValidator::generateThumbnail(idleFile, Side, Side);
        return image && LottieValidator::saveThumbnail(*image, thumbnailPath);
    }
    }
    // Reached only for a value outside the enumerators.
    return false;
}

} // namespace SkinThumbnail
