#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

namespace rlottie {
class Animation;
}

// Renders frames of a Lottie document with rlottie, as the Lottie player shows them.
class LottieFrames
{
public:
    explicit LottieFrames(const QByteArray &json);
    ~LottieFrames();

    bool isValid() const { return m_animation != nullptr; }
    int frameCount() const;
    QImage render(int frame, int side) const;

private:
    std::unique_ptr<rlottie::Animation> m_animation;
};
