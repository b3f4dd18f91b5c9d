#include "AnimationFormat.h"

std::optional<AnimationFormat> animationFormatFromRawValue(const QString &text)
{
    for (AnimationFormat format : allAnimationFormats) {
        if (text == rawValue(format))
            return format;
    }
    return std::nullopt;
}

QString rawValue(AnimationFormat format)
{
    switch (format) {
    case AnimationFormat::Mp4:
        return QStringLiteral("mp4");
    case AnimationFormat::Lottie:
        return QStringLiteral("lottie");
    case AnimationFormat::Gif:
        return QStringLiteral("gif");
    }
    return {};
}

QString fileExtension(AnimationFormat format)
{
    return format == AnimationFormat::Lottie ? QStringLiteral("json") : rawValue(format);
}
