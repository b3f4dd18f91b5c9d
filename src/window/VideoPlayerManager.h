#pragma once

#include "ThreadedVideoSink.h"
#include "VideoPlayerDevice.h"
#include "VideoSwitchController.h"

#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

// Plays one looping, silent clip and changes to another without a visible gap: two players,
// one shown, the other loading the next clip underneath (see VideoSwitchController).
// Each view that plays a skin's video owns one; an owner that must stop playback pauses the
// visible player itself (playerA when activePlayerIndex is 0, else playerB).
class VideoPlayerManager : public QObject, private VideoPlayerDevice
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QMediaPlayer *playerA READ playerA CONSTANT)
    Q_PROPERTY(QMediaPlayer *playerB READ playerB CONSTANT)
    Q_PROPERTY(int activePlayerIndex READ activePlayerIndex NOTIFY activePlayerIndexChanged)
    Q_PROPERTY(QUrl currentVideoURL READ currentVideoURL NOTIFY currentVideoURLChanged)

public:
    explicit VideoPlayerManager(QObject *parent = nullptr);
    ~VideoPlayerManager() override;

    QMediaPlayer *playerA() const { return m_players[0].player; }
    QMediaPlayer *playerB() const { return m_players[1].player; }
    int activePlayerIndex() const { return m_controller.activePlayerIndex(); }
    QUrl currentVideoURL() const { return m_controller.currentVideoURL(); }
    QUrl pendingVideoURL() const { return m_controller.pendingVideoURL(); }

    Q_INVOKABLE void switchTo(const QUrl &url);
    // Drops a switch still loading; the visible clip stays.
    void cancelPendingSwitch() { m_controller.abandonPendingLoad(); }

    // Shows each player's frames in the sink of a video output (a QVideoSink, or null for none).
    Q_INVOKABLE void attachView(QObject *sinkA, QObject *sinkB);
    Q_INVOKABLE void detachView();

Q_SIGNALS:
    void activePlayerIndexChanged();
    void currentVideoURLChanged();

private:
    struct Slot {
        QMediaPlayer *player = nullptr;
        // Lives on the video sink thread; a fresh one for every load, so that no late frame of
        // an earlier clip can pass for the first frame of the new one.
        ThreadedVideoSink *sink = nullptr;
        // Context of everything that reports on the current load: deleting it drops the reports
        // still queued.
        std::unique_ptr<QObject> load;
        quint64 loadId = 0;
        bool firstFrameOfLoad = true;
        QVideoFrame lastFrame;
        QPointer<QVideoSink> viewSink;
    };

    void load(int player, const QUrl &url, quint64 loadId) override;
    void empty(int player) override;
    void resume(int player) override;
    void activePlayerChanged(int player) override;

    void replaceSink(int player);
    void watchLoad(int player, quint64 loadId);
    void frameArrived(int player, const QVideoFrame &frame);

    std::array<Slot, 2> m_players;
    VideoSwitchController m_controller;
};
