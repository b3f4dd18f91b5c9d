#include "CatAnimation.h"

#include "skins/AnimationFormat.h"

void CatAnimation::show(const QString &format, const QUrl &url)
{
    const std::optional<AnimationFormat> parsed = animationFormatFromRawValue(format);
    if (!parsed)
        return;
    switch (*parsed) {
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
    const std::optional<AnimationFormat> parsed = animationFormatFromRawValue(format);
    if (!parsed)
        return;
    switch (*parsed) {
    case AnimationFormat::Mp4:
        if (m_videoPlayer) {
            QMediaPlayer *visible = m_videoPlayer->activePlayerIndex() == 0 ? m_videoPlayer->playerA()
                                                                            : m_videoPlayer->playerB();
            visible->pause();
        }
        break;
    case AnimationFormat::Lottie:
        break;
    case AnimationFormat::Gif:
        m_gifRenderer.setIsPlaying(false);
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
