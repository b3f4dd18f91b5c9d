#include "VideoPlayerManager.h"

#include "VideoClipStore.h"

VideoPlayerManager::VideoPlayerManager(QObject *parent)
    : QObject(parent)
    , m_controller(*this)
{
    for (Slot &slot : m_players)
        connect(&slot.playback, &VideoPlayback::shapeRequested, this, &VideoPlayerManager::setFrameShape);
}

VideoPlayerManager::~VideoPlayerManager()
{
    for (int player = 0; player < 2; ++player)
        cancelDecode(player);
}

void VideoPlayerManager::switchTo(const QUrl &url)
{
    m_controller.switchTo(url);
}

void VideoPlayerManager::setFrameShape(QSize pixels, qreal radius)
{
    if (pixels.isEmpty() || (pixels == m_frameSize && qFuzzyCompare(radius + 1, m_frameRadius + 1)))
        return;
    m_frameSize = pixels;
    m_frameRadius = radius;
    for (int player = 0; player < 2; ++player) {
        if (!m_players[player].url.isEmpty())
            decode(player);
    }
}

void VideoPlayerManager::load(int player, const QUrl &url, quint64 loadId)
{
    Slot &slot = m_players[player];
    cancelDecode(player);
    slot.playback.stop();
    slot.url = url;
    slot.loadId = loadId;
    decode(player);
}

void VideoPlayerManager::decode(int player)
{
    if (m_frameSize.isEmpty())
        return;
    Slot &slot = m_players[player];
    cancelDecode(player);
    const quint64 loadId = slot.loadId;
    slot.request = VideoClipStore::shared().request(
        slot.url.toLocalFile(), m_frameSize, m_frameRadius,
        [this, player, loadId](std::shared_ptr<const DecodedVideoClip> clip, const QString &error) {
            decoded(player, loadId, std::move(clip), error);
        },
        [this, player, loadId](std::shared_ptr<const DecodedVideoClip> clip) {
            firstPictureMade(player, loadId, std::move(clip));
        });
}

// A new clip shows its first picture while the rest is decoded; the whole clip takes over then,
// at the same place in time.
void VideoPlayerManager::firstPictureMade(int player, quint64 loadId, std::shared_ptr<const DecodedVideoClip> clip)
{
    Slot &slot = m_players[player];
    if (loadId != slot.loadId || !slot.playback.source().isEmpty())
        return;
    slot.playback.start(slot.url, std::move(clip));
    m_controller.firstFrameShown(loadId);
}

void VideoPlayerManager::decoded(int player, quint64 loadId, std::shared_ptr<const DecodedVideoClip> clip,
                                 const QString &error)
{
    Slot &slot = m_players[player];
    slot.request = 0;
    if (loadId != slot.loadId)
        return;
    if (!clip) {
        // A clip already shown keeps its pictures when it cannot be decoded for a new shape.
        if (slot.playback.source().isEmpty()) {
            slot.url.clear();
            m_controller.loadFailed(loadId, error);
        }
        return;
    }
    if (!slot.playback.source().isEmpty()) {
        slot.playback.replaceClip(std::move(clip));
        return;
    }
    // The view holds the first picture before the roles change.
    slot.playback.start(slot.url, std::move(clip));
    m_controller.firstFrameShown(loadId);
}

void VideoPlayerManager::cancelDecode(int player)
{
    if (const quint64 request = std::exchange(m_players[player].request, 0))
        VideoClipStore::shared().cancel(request);
}

void VideoPlayerManager::empty(int player)
{
    Slot &slot = m_players[player];
    cancelDecode(player);
    slot.playback.stop();
    slot.url.clear();
    // Load ids start at 1: a late report of an emptied player matches no load.
    slot.loadId = 0;
}

void VideoPlayerManager::resume(int player)
{
    m_players[player].playback.play();
}

void VideoPlayerManager::activePlayerChanged(int)
{
    // The roles change exactly when a new clip becomes the visible one.
    Q_EMIT currentVideoURLChanged();
    Q_EMIT activePlayerIndexChanged();
}
