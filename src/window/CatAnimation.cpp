#include "CatAnimation.h"

#include "skins/AnimationFormat.h"

#include <utility>

void CatAnimation::show(const StateAnimation &animation)
{
    const std::optional<AnimationFormat> parsed = animationFormatFromRawValue(animation.format);
    if (!parsed)
        return;
    feed(*parsed, animation.url);
    // Once its player holds the file, the view turns to that player.
    if (m_format != animation.format) {
        m_format = animation.format;
        Q_EMIT formatChanged();
    }
}

void CatAnimation::feed(AnimationFormat format, const QUrl &url)
{
    switch (format) {
    case AnimationFormat::Mp4:
        ensureVideoPlayer()->switchTo(url);
        break;
    case AnimationFormat::Lottie:
        m_lottieRenderer.load(url);
        break;
    case AnimationFormat::Gif:
        m_gifRenderer.load(url);
        break;
    }
}

void CatAnimation::stop(const QString &format)
{
    setPlaying(format, false);
}

void CatAnimation::resume(const QString &format)
{
    setPlaying(format, true);
}

void CatAnimation::releaseVideo()
{
    if (!m_videoPlayer)
        return;
    // The view lets go of the player first; the player goes once the current event is done.
    VideoPlayerManager *released = std::exchange(m_videoPlayer, nullptr);
    Q_EMIT videoPlayerChanged();
    released->deleteLater();
}

void CatAnimation::setPlaying(const QString &format, bool playing)
{
    const std::optional<AnimationFormat> parsed = animationFormatFromRawValue(format);
    if (!parsed)
        return;
    switch (*parsed) {
    case AnimationFormat::Mp4:
        if (!m_videoPlayer)
            break;
        // A clip still loading would start playing once shown; it is loaded again on the next show().
        if (!playing)
            m_videoPlayer->cancelPendingSwitch();
        playing ? m_videoPlayer->visiblePlayer()->play() : m_videoPlayer->visiblePlayer()->pause();
        break;
    case AnimationFormat::Lottie:
        break;
    case AnimationFormat::Gif:
        m_gifRenderer.setIsPlaying(playing);
        break;
    }
}

VideoPlayerManager *CatAnimation::ensureVideoPlayer()
{
    if (!m_videoPlayer) {
        m_videoPlayer = new VideoPlayerManager(this);
        Q_EMIT videoPlayerChanged();
    }
    return m_videoPlayer;
}
