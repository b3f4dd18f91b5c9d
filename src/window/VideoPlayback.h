#pragma once

#include "DecodedVideoClip.h"
#include "VideoFramePacer.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

// One of a video player's two players: loops a decoded clip in memory, moving to the frame due on
// each tick of the shared pacer. Views show `frame()`; they tell the player the shape they show
// it at, and the player's owner decodes its clip for that shape.
class VideoPlayback : public QObject, private VideoFramePacer::Client
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by VideoPlayerManager")
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)

public:
    explicit VideoPlayback(QObject *parent = nullptr);
    ~VideoPlayback() override;

    QUrl source() const { return m_source; }
    bool isPlaying() const { return m_playing; }
    // The picture to show now; null while no clip is loaded.
    QImage frame() const { return m_frame; }
    int frameIndex() const { return m_frameIndex; }
    // How far the clip has played, in milliseconds from its start, loops included.
    qint64 position() const;

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    // Shows the first frame of `clip` at once and plays it from the start.
    void start(const QUrl &source, std::shared_ptr<const DecodedVideoClip> clip);
    // The same clip decoded for another shape: playing goes on where it was.
    void replaceClip(std::shared_ptr<const DecodedVideoClip> clip);
    // Stops and lets go of the clip.
    void stop();

    // Called by views: the size in pixels and the corner radius they show the frames at.
    void requestShape(QSize pixels, qreal radius);

Q_SIGNALS:
    void frameChanged();
    void sourceChanged();
    void playingChanged();
    void shapeRequested(QSize pixels, qreal radius);

private:
    void tick(qint64 nowMs) override;
    qint64 nextDueMs(qint64 nowMs) const override;
    void show(int index);
    void setPlaying(bool playing);

    QUrl m_source;
    std::shared_ptr<const DecodedVideoClip> m_clip;
    QImage m_frame;
    int m_frameIndex = -1;
    bool m_playing = false;
    // The pacer's time at which the loop began, while playing; the position reached, while paused.
    qint64 m_originMs = 0;
    qint64 m_pausedAtMs = 0;
};
