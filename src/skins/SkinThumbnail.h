#pragma once

#include "AnimationFormat.h"

#include <QString>

// The thumbnail.png of a skin, made from its idle animation: the first video frame at the
// video's own size, or the first frame fitted into 200 x 200 for GIF and Lottie skins.
namespace SkinThumbnail {

constexpr int Side = 200;

// True when the PNG was written; each maker prints its own line either way.
bool write(AnimationFormat format, const QString &idleFile, const QString &thumbnailPath);

} // namespace SkinThumbnail
