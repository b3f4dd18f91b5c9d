/*
 * Maps the animation format enum to and from its raw text, and to the extension of its files. Only
 * Lottie's extension differs from its raw value, being json.
 */
#include "AnimationFormat.h"

#include "platform/RawValue.h"

std::optional<AnimationFormat> animationFormatFromRawValue(const QString &text)
{
    return caseFromRawValue(text, {AnimationFormat::Mp4, AnimationFormat::Lottie, AnimationFormat::Gif});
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
