/*
 * Wraps an rlottie animation parsed once from JSON bytes; if parsing fails the pointer is null,
 * frameCount gives 0 and render returns a blank transparent image.
 */
#include "LottieFrames.h"

#include <rlottie.h>

LottieFrames::LottieFrames(const QByteArray &json)
    : m_animation(rlottie::Animation::loadFromData(json.toStdString(), std::string(), std::string(), false))
{
}

LottieFrames::~LottieFrames() = default;

int LottieFrames::frameCount() const
{
    return m_animation ? int(m_animation->totalFrame()) : 0;
}

QImage LottieFrames::render(int frame, int side) const
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (m_animation) {
        // rlottie draws straight into the image's pixel buffer, using its row stride.
        rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(side), size_t(side),
                                 size_t(image.bytesPerLine()));
        m_animation->renderSync(size_t(frame), surface);
    }
    return image;
}
