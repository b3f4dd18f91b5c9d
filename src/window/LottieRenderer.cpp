/*
 * Stores the URL that QML asks for and announces it only when it changes.
 */
#include "LottieRenderer.h"

void LottieRenderer::load(const QUrl &url)
{
    if (url == m_currentURL)
        return;
    m_currentURL = url;
    Q_EMIT currentURLChanged();
}
