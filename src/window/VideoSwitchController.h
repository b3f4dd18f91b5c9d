#pragma once

#include <QString>
#include <QUrl>

class VideoPlayerDevice;

// The decisions of the double-buffered video player, kept apart from the players themselves.
// A new clip loads into the hidden player; the roles change only once that clip shows its first
// frame. Only the latest request counts: reports of abandoned loads are ignored.
class VideoSwitchController
{
public:
    explicit VideoSwitchController(VideoPlayerDevice &device);

    void switchTo(const QUrl &url);
    void firstFrameShown(quint64 loadId);
    void loadFailed(quint64 loadId, const QString &error);
    // Drops a load still under way; the visible clip stays.
    void abandonPendingLoad();

    int activePlayerIndex() const { return m_activePlayerIndex; }
    int hiddenPlayerIndex() const { return 1 - m_activePlayerIndex; }
    QUrl currentVideoURL() const { return m_currentVideoURL; }
    QUrl pendingVideoURL() const { return m_pendingVideoURL; }

private:
    void swapPlayers();
    bool isPendingLoad(quint64 loadId) const;

    VideoPlayerDevice &m_device;
    QUrl m_currentVideoURL;
    QUrl m_pendingVideoURL;
    quint64 m_loadId = 0;
    int m_activePlayerIndex = 0;
};
