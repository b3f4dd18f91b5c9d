#include "VideoPlayerManager.h"

#include "MediaBackend.h"
#include "VideoFramePacer.h"
#include "VideoSinkThread.h"

#include <QVideoFrame>

VideoPlayerManager::VideoPlayerManager(QObject *parent)
    : QObject(parent)
    , m_controller(*this)
{
    MediaBackend::preferGStreamer();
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
        disconnect(slot.viewConnection);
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
        connectView(slot);
        if (slot.viewSink)
            slot.viewSink->setVideoFrame(slot.sink->videoFrame());
    }
}

void VideoPlayerManager::detachView()
{
    attachView(nullptr, nullptr);
}

void VideoPlayerManager::connectView(Slot &slot)
{
    disconnect(slot.viewConnection);
    const int player = &slot == &m_players[0] ? 0 : 1;
    // Frames arrive on the video sink thread; the queued hand-over brings them to the main thread.
    // The first frame of a load goes straight to the view: the switch waits for it. The empty
    // frames of a stop or flush are not shown: a view keeps its last picture until the next one.
    slot.viewConnection = connect(slot.sink, &QVideoSink::videoFrameChanged, this,
                                  [this, player](const QVideoFrame &frame) {
                                      Slot &slot = m_players[player];
                                      if (!slot.viewSink || !frame.isValid())
                                          return;
                                      if (std::exchange(slot.firstFrameOfLoad, false))
                                          VideoFramePacer::shared().deliverNow(slot.viewSink, frame);
                                      else
                                          VideoFramePacer::shared().submit(slot.viewSink, frame);
                                  });
}

void VideoPlayerManager::replaceSink(int player)
{
    Slot &slot = m_players[player];
    QVideoSink *old = slot.sink;
    slot.sink = VideoSinkThread::createSink();
    slot.firstFrameOfLoad = true;
    slot.player->setVideoSink(slot.sink);
    VideoSinkThread::dispose(old);
    connectView(slot);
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
    QObject *context = slot.load.get();
    // Connected after the view's hand-over, so the view holds the frame before the roles change.
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = connect(slot.sink, &QVideoSink::videoFrameChanged, context,
                          [this, loadId, firstFrame](const QVideoFrame &frame) {
                              if (!frame.isValid())
                                  return;
                              disconnect(*firstFrame);
                              m_controller.firstFrameShown(loadId);
                          });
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
