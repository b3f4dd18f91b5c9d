#pragma once

#include "GIFRenderer.h"
#include "LottieRenderer.h"
#include "VideoPlayerManager.h"
#include "skins/AnimationFormat.h"
#include "skins/StateAnimation.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The players of one cat view, one per animation format, and which of them gets a state's file.
// Only the player of the skin's format is fed; the others keep what they hold. The video player
// is made on the first MP4 file, so a view showing a GIF or Lottie skin holds no decoded clips.
class CatAnimation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoPlayerManager *videoPlayer READ videoPlayer NOTIFY videoPlayerChanged)
    Q_PROPERTY(LottieRenderer *lottieRenderer READ lottieRenderer CONSTANT)
    Q_PROPERTY(GIFRenderer *gifRenderer READ gifRenderer CONSTANT)
    // The format of the file shown last: the player the view shows, never one another file is for.
    Q_PROPERTY(QString format READ format NOTIFY formatChanged)

public:
    using QObject::QObject;

    VideoPlayerManager *videoPlayer() const { return m_videoPlayer; }
    LottieRenderer *lottieRenderer() { return &m_lottieRenderer; }
    GIFRenderer *gifRenderer() { return &m_gifRenderer; }
    QString format() const { return m_format; }

    // Hands the file to the player of its format; an unknown format feeds none.
    Q_INVOKABLE void show(const StateAnimation &animation);
    // When the view goes away: pauses the visible video and drops a clip still loading, stops the
    // GIF, leaves a Lottie as it is.
    Q_INVOKABLE void stop(const QString &format);
    // Undoes stop(): plays the visible video or the GIF again.
    Q_INVOKABLE void resume(const QString &format);
    // Drops the video player with its decoded clips; the next MP4 file makes a new one.
    Q_INVOKABLE void releaseVideo();

Q_SIGNALS:
    void videoPlayerChanged();
    void formatChanged();

private:
    void feed(AnimationFormat format, const QUrl &url);
    VideoPlayerManager *ensureVideoPlayer();
    void setPlaying(const QString &format, bool playing);

    VideoPlayerManager *m_videoPlayer = nullptr;
    QString m_format;
    LottieRenderer m_lottieRenderer;
    GIFRenderer m_gifRenderer;
};
