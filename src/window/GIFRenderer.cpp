/*
 * Holds the GIF URL and playing flag, signalling real changes only; loading a different URL
 * resumes playing.
 */
#include "GIFRenderer.h"

void GIFRenderer::setIsPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}

void GIFRenderer::load(const QUrl &url)
{
    if (url == m_currentURL)
        return;
    m_currentURL = url;
    Q_EMIT currentURLChanged();
    setIsPlaying(true);
}
