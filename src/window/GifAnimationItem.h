#pragma once

#include "CatPictureItem.h"
#include "FrameCache.h"
#include "VideoFramePacer.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class GifFrameStream;

// Plays a GIF fitted into the item, looping for as long as it is shown and `playing`, whatever
// loop count the file asks for. Frames are decoded off the main thread at the size they are shown
// and kept in the shared frame cache, so that views showing the same file at the same size share
// them and a clip too large for the cache still plays within a few frames' memory.
// Shows nothing when there is no source or the file cannot be read as a GIF. Frames change on the
// video cats' shared tick, so that several cats redraw the window once per tick.
class GifAnimationItem : public CatPictureItem, private VideoFramePacer::Client
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool playing READ isPlaying WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(int currentFrame READ currentFrame NOTIFY currentFrameChanged)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY frameCountChanged)

public:
    explicit GifAnimationItem(QQuickItem *parent = nullptr);
    ~GifAnimationItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    bool isPlaying() const { return m_playing; }
    void setPlaying(bool playing);
    int currentFrame() const { return m_index; }
    int frameCount() const { return m_frameCount; }

Q_SIGNALS:
    void sourceChanged();
    void playingChanged();
    void currentFrameChanged();
    void frameCountChanged();

protected:
    void showingChanged() override;

private:
    void restart(int firstIndex);
    void stopStream();
    void advance();
    void takeStreamFrame();
    void show(int index, const FrameCache::Frame &frame);
    void setFrameCount(int count);
    void schedule();
    void tick(qint64 nowMs) override;
    qint64 nextDueMs(qint64 nowMs) const override;

    QUrl m_source;
    bool m_playing = true;
    FrameCache::Clip m_clip;
    std::unique_ptr<GifFrameStream> m_stream;
    // When the next frame is due on the pacer's clock; -1 when none is.
    qint64 m_dueMs = -1;
    // Set while a tick shows the frame that was due: the next one is timed from then.
    qint64 m_tickBaseMs = -1;
    // A frame's time is up but the stream had none ready yet.
    bool m_waiting = false;
    int m_index = -1;
    int m_frameCount = 0;
    int m_durationMs = 0;
};
