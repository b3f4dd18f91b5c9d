#pragma once

#include "DecodedVideoClip.h"
#include "VideoPlayback.h"
#include "VideoPlayerDevice.h"
#include "VideoSwitchController.h"

#include <QObject>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

// Plays one looping, silent clip and changes to another without a visible gap: two players,
// one shown, the other taking the next clip underneath (see VideoSwitchController). Each clip is
// decoded once, off the main thread, into pictures of the shape its views show (through the
// shared VideoClipStore), and then replayed from memory; a player takes over when its clip's
// first picture is at hand. Each view that plays a skin's video owns one; an owner that must stop
// playback pauses the visible player itself (playerA when activePlayerIndex is 0, else playerB).
class VideoPlayerManager : public QObject, private VideoPlayerDevice
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoPlayback *playerA READ playerA CONSTANT)
    Q_PROPERTY(VideoPlayback *playerB READ playerB CONSTANT)
    Q_PROPERTY(int activePlayerIndex READ activePlayerIndex NOTIFY activePlayerIndexChanged)
    Q_PROPERTY(QUrl currentVideoURL READ currentVideoURL NOTIFY currentVideoURLChanged)

public:
    explicit VideoPlayerManager(QObject *parent = nullptr);
    ~VideoPlayerManager() override;

    VideoPlayback *playerA() { return &m_players[0].playback; }
    VideoPlayback *playerB() { return &m_players[1].playback; }
    VideoPlayback *visiblePlayer() { return &m_players[activePlayerIndex()].playback; }
    int activePlayerIndex() const { return m_controller.activePlayerIndex(); }
    QUrl currentVideoURL() const { return m_controller.currentVideoURL(); }
    QUrl pendingVideoURL() const { return m_controller.pendingVideoURL(); }

    Q_INVOKABLE void switchTo(const QUrl &url);
    // Drops a switch still loading; the visible clip stays.
    void cancelPendingSwitch() { m_controller.abandonPendingLoad(); }

    // The size in pixels and the corner radius the clips are shown at; its views set it. Clips
    // are decoded once it is known, and again when it changes.
    void setFrameShape(QSize pixels, qreal radius);

Q_SIGNALS:
    void activePlayerIndexChanged();
    void currentVideoURLChanged();

private:
    struct Slot {
        VideoPlayback playback;
        QUrl url;
        quint64 loadId = 0;
        // The decode this player waits for, to cancel it; 0 for none.
        quint64 request = 0;
    };

    void load(int player, const QUrl &url, quint64 loadId) override;
    void empty(int player) override;
    void resume(int player) override;
    void activePlayerChanged(int player) override;

    void decode(int player);
    void firstPictureMade(int player, quint64 loadId, std::shared_ptr<const DecodedVideoClip> clip);
    void decoded(int player, quint64 loadId, std::shared_ptr<const DecodedVideoClip> clip, const QString &error);
    void cancelDecode(int player);

    std::array<Slot, 2> m_players;
    VideoSwitchController m_controller;
    QSize m_frameSize;
    qreal m_frameRadius = 0;
};
