#pragma once

#include <QString>

#include <optional>

// The format of all four animations of a skin. Stored in metadata.json as its raw value text.
enum class AnimationFormat { Mp4, Lottie, Gif };

// Exact match of the raw values "mp4", "lottie", "gif".
std::optional<AnimationFormat> animationFormatFromRawValue(const QString &text);
QString rawValue(AnimationFormat format);
// The extension of the state files: "mp4", "json" or "gif".
QString fileExtension(AnimationFormat format);
