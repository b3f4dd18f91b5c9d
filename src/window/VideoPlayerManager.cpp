#include "VideoPlayerManager.h"

#include "MediaBackend.h"
#include "VideoFramePacer.h"
#include "VideoSinkThread.h"
#include "platform/GStreamerLimits.h"

#include <QVideoFrame>

VideoPlayerManager::VideoPlayerManager(QObject *parent)
    : QObject(parent)
    , m_controller(*this)
{
    MediaBackend::preferGStreamer();
    GStreamerLimits::apply();
    for (int player = 0; player < 2; ++player) {
        // No audio output is set, so the players are silent; Qt Multimedia never keeps the display awake.
        m_players[player].player = new QMediaPlayer(this);
        m_players[player].player->setLoops(QMediaPlayer::Infinite);
        replaceSink(player);
    }
}

VideoPlayerManager::~VideoPlayerManager()
{
    for (Slot &slot : m_players) {
        slot.load.reset();
        slot.player->stop();
        delete slot.player;
        VideoSinkThread::dispose(slot.sink);
    }
}

void VideoPlayerManager::switchTo(const QUrl &url)
{
    m_controller.switchTo(url);
}

void VideoPlayerManager::attachView(QObject *sinkA, QObject *sinkB)
{
    m_players[0].viewSink = qobject_cast<QVideoSink *>(sinkA);
    m_players[1].viewSink = qobject_cast<QVideoSink *>(sinkB);
    for (Slot &slot : m_players) {
        if (slot.viewSink)
            slot.viewSink->setVideoFrame(slot.lastFrame);
    }
}

void VideoPlayerManager::detachView()
{
    attachView(nullptr, nullptr);
}

// The first frame of a load goes straight to the view: the switch waits for it. Later frames wait
// for the shared tick.
void VideoPlayerManager::frameArrived(int player, const QVideoFrame &frame)
{
    Slot &slot = m_players[player];
    slot.lastFrame = frame;
    const bool first = std::exchange(slot.firstFrameOfLoad, false);
    if (slot.viewSink && first)
        VideoFramePacer::shared().deliverNow(slot.viewSink, frame);
    else if (slot.viewSink)
        VideoFramePacer::shared().submit(slot.viewSink, frame);
    // After the view's hand-over, so the view holds the frame before the roles change.
    if (first && slot.load)
        m_controller.firstFrameShown(slot.loadId);
}

void VideoPlayerManager::replaceSink(int player)
{
    Slot &slot = m_players[player];
    ThreadedVideoSink *old = slot.sink;
    slot.sink = VideoSinkThread::createSink();
    slot.firstFrameOfLoad = true;
    slot.lastFrame = QVideoFrame();
    slot.player->setVideoSink(slot.sink->sink());
    VideoSinkThread::dispose(old);
    // Queued from the sink thread. A hand-over of a sink already replaced finds an older latest().
    connect(slot.sink, &ThreadedVideoSink::frameWaiting, this, [this, player, latest = slot.sink->latest()] {
        if (m_players[player].sink->latest() == latest)
            frameArrived(player, latest->take());
    });
}

void VideoPlayerManager::load(int player, const QUrl &url, quint64 loadId)
{
    Slot &slot = m_players[player];
    slot.load.reset();
    slot.player->stop();
    slot.player->setSource(QUrl());
    replaceSink(player);
    watchLoad(player, loadId);
    slot.player->setSource(url);
    slot.player->play();
}

void VideoPlayerManager::watchLoad(int player, quint64 loadId)
{
    Slot &slot = m_players[player];
    slot.load = std::make_unique<QObject>();
    slot.loadId = loadId;
    QObject *context = slot.load.get();
    // GStreamer often reports one failure as several errors; the load failed once.
    auto failure = std::make_shared<QMetaObject::Connection>();
    *failure = connect(slot.player, &QMediaPlayer::errorOccurred, context,
                       [this, loadId, failure](QMediaPlayer::Error, const QString &message) {
                           disconnect(*failure);
                           m_controller.loadFailed(loadId, message);
                       });
}

void VideoPlayerManager::empty(int player)
{
    Slot &slot = m_players[player];
    slot.load.reset();
    slot.player->pause();
    slot.player->stop();
    slot.player->setSource(QUrl());
}

void VideoPlayerManager::resume(int player)
{
    QMediaPlayer *mediaPlayer = m_players[player].player;
    if (!mediaPlayer->source().isEmpty() && mediaPlayer->playbackState() != QMediaPlayer::PlayingState)
        mediaPlayer->play();
}

void VideoPlayerManager::activePlayerChanged(int)
{
    // The roles change exactly when a new clip becomes the visible one.
    Q_EMIT currentVideoURLChanged();
    Q_EMIT activePlayerIndexChanged();
}
