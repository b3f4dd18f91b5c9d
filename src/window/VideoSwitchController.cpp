/*
 * Decides which of two players shows a clip. switchTo loads a new local file into the hidden
 * player under a fresh load id, and the device reports back through firstFrameShown or loadFailed
 * with that id. A report counts only when its id is the latest and a URL is still pending;
 * abandonPendingLoad bumps the id so later reports from a dropped load are ignored. On the first
 * frame the roles swap and the old player is emptied.
 */
#include "VideoSwitchController.h"

#include "VideoPlayerDevice.h"

#include <QFileInfo>
#include <QTextStream>

namespace {
bool fileExists(const QUrl &url)
{
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}
} // namespace

VideoSwitchController::VideoSwitchController(VideoPlayerDevice &device)
    : m_device(device)
{
}

void VideoSwitchController::switchTo(const QUrl &url)
{
    if (!url.isEmpty() && url == m_currentVideoURL) {
        // The visible clip is the latest request: a load still under way must not replace it,
        // and a clip its owner paused plays again.
        abandonPendingLoad();
        m_device.resume(m_activePlayerIndex);
        return;
    }
    // A repeated request for the clip already loading keeps that load rather than starting it
    // again.
    if (!url.isEmpty() && url == m_pendingVideoURL)
        return;
    // An empty URL also stops here, since it is not a local file.
    if (!fileExists(url)) {
        QTextStream(stdout) << "⚠️ Video not found at path: " << url.path() << Qt::endl;
        return;
    }
    m_pendingVideoURL = url;
    // State first: the device may report synchronously from inside load().
    m_device.load(hiddenPlayerIndex(), url, ++m_loadId);
}

void VideoSwitchController::firstFrameShown(quint64 loadId)
{
    if (!isPendingLoad(loadId))
        return;
    m_currentVideoURL = m_pendingVideoURL;
    m_pendingVideoURL.clear();
    swapPlayers();
}

void VideoSwitchController::loadFailed(quint64 loadId, const QString &error)
{
    QTextStream(stdout) << "❌ Video load failed: " << (error.isEmpty() ? QStringLiteral("unknown error") : error)
                        << Qt::endl;
    if (isPendingLoad(loadId))
        m_pendingVideoURL.clear();
}

void VideoSwitchController::abandonPendingLoad()
{
    if (m_pendingVideoURL.isEmpty())
        return;
    m_pendingVideoURL.clear();
    ++m_loadId;
    m_device.empty(hiddenPlayerIndex());
}

void VideoSwitchController::swapPlayers()
{
    const int oldPlayer = m_activePlayerIndex;
    m_activePlayerIndex = hiddenPlayerIndex();
    m_device.activePlayerChanged(m_activePlayerIndex);
    m_device.empty(oldPlayer);
}

bool VideoSwitchController::isPendingLoad(quint64 loadId) const
{
    return loadId == m_loadId && !m_pendingVideoURL.isEmpty();
}
