#pragma once

#include "CatPictureItem.h"
#include "VideoFramePacer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace rlottie {
class Animation;
}

// Plays a Lottie JSON file in a loop at normal speed, filling the item with the aspect ratio
// kept (the overflow is cropped). Files are read and parsed off the main thread, so that a large
// one never freezes the window, once per path (rlottie's shared cache); each frame is drawn once
// per size (FrameCache). Shows nothing when there is no source or the file cannot be read or
// decoded. Moves on with the video cats' shared tick, so that several cats redraw the window once
// per tick.
class LottieAnimationItem : public CatPictureItem, private VideoFramePacer::Client
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(int frame READ frame NOTIFY frameChanged)

public:
    explicit LottieAnimationItem(QQuickItem *parent = nullptr);
    ~LottieAnimationItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    bool isLoaded() const { return m_animation != nullptr; }
    bool isLoading() const { return m_loading; }
    int frame() const { return m_frame; }

    // The picture of the current frame as last rendered (empty when nothing is shown).
    QImage renderedImage() const { return m_image; }

Q_SIGNALS:
    void sourceChanged();
    void loadedChanged();
    void loadingChanged();
    void frameChanged();

protected:
    void showingChanged() override;

private:
    void load();
    void loaded(quint64 ticket, std::shared_ptr<rlottie::Animation> animation, const QDateTime &modified);
    void setAnimation(std::shared_ptr<rlottie::Animation> animation);
    void setLoading(bool loading);
    void tick(qint64 nowMs) override;
    void advance();
    void render();
    QSize renderSize() const;

    QUrl m_source;
    QDateTime m_modified;
    std::shared_ptr<rlottie::Animation> m_animation;
    // Tells the answer to the latest load from those of files shown before.
    quint64 m_ticket = 0;
    bool m_loading = false;
    QElapsedTimer m_clock;
    QImage m_image;
    int m_frame = -1;
};
