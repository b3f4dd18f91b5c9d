#pragma once

#include "CatPictureItem.h"
#include "LottieFrameRenderer.h"
#include "VideoFramePacer.h"

#include <QDateTime>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

namespace rlottie {
class Animation;
}

// Plays a Lottie JSON file in a loop at normal speed, filling the item with the aspect ratio
// kept (the overflow is cropped). Files are read and parsed off the main thread, once per path
// (rlottie's shared cache), and refused when they ask more than the player gives (LottieBounds);
// frames are drawn off the main thread too (LottieFrameRenderer), once per size (FrameCache), so
// that no file stalls the window. An animation whose frames, several in a row, each take more
// processor time than the render budget to draw stays on the last of them. Shows nothing when there is no source or the file cannot be played;
// a new file replaces the old picture only once its first frame is drawn. Moves on with the video
// cats' shared clock, woken when its next frame is due, so that several cats redraw the window
// together and no wake-up shows the frame already shown.
class LottieAnimationItem : public CatPictureItem, private VideoFramePacer::Client
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(int frame READ frame NOTIFY frameChanged)

public:
    static constexpr std::chrono::milliseconds DefaultRenderBudget{500};
    // One slow frame may be the machine's moment (or a first frame's set-up), not the file.
    static constexpr int SlowFramesToHold = 3;
    // A picture is drawn at most this many times the item's size on either side, whatever the
    // animation's proportions.
    static constexpr int MaxRenderScale = 4;
    // At most about 60 pictures a second, whatever rate the animation asks for.
    static constexpr int ShortestFrameMilliseconds = 16;

    explicit LottieAnimationItem(QQuickItem *parent = nullptr);
    ~LottieAnimationItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    bool isLoaded() const { return m_animation != nullptr; }
    bool isLoading() const { return m_loading; }
    int frame() const { return m_frame; }
    // Whether the animation stopped moving because its frames took longer than the budget.
    bool isHeld() const { return m_held; }

    // The picture of the current frame as last rendered (empty when nothing is shown).
    QImage renderedImage() const { return m_image; }

    // How long one frame may take to draw; tests shorten it.
    static void setRenderBudget(std::chrono::milliseconds budget);

Q_SIGNALS:
    void sourceChanged();
    void loadedChanged();
    void loadingChanged();
    void frameChanged();

protected:
    void showingChanged() override;

private:
    struct Loaded;

    void load();
    void loaded(quint64 ticket, const std::shared_ptr<Loaded> &result);
    void setAnimation(std::shared_ptr<rlottie::Animation> animation);
    void clear();
    void setLoading(bool loading);
    void tick(qint64 nowMs) override;
    qint64 nextDueMs(qint64 nowMs) const override;
    // The animation's frame, counted from its start without wrapping, at `nowMs` of the pacer's clock.
    qint64 framesPlayedAt(qint64 nowMs) const;
    void advance(qint64 nowMs);
    void drawn(quint64 ticket, const LottieFrameRenderer::Picture &picture);
    void show(int frame, const QImage &image);
    QSize renderSize() const;

    QUrl m_source;
    QDateTime m_modified;
    std::shared_ptr<rlottie::Animation> m_animation;
    std::unique_ptr<LottieFrameRenderer> m_renderer;
    // Tells the answer to the latest load from those of files shown before.
    quint64 m_ticket = 0;
    bool m_loading = false;
    bool m_drawing = false;
    bool m_held = false;
    int m_slowFrames = 0;
    // When the animation started, on the pacer's clock.
    qint64 m_originMs = 0;
    QImage m_image;
    int m_frame = -1;
};
