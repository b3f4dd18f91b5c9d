#pragma once

#include "GIFRenderer.h"
#include "LottieRenderer.h"
#include "VideoPlayerManager.h"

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

public:
    using QObject::QObject;

    VideoPlayerManager *videoPlayer() const { return m_videoPlayer; }
    LottieRenderer *lottieRenderer() { return &m_lottieRenderer; }
    GIFRenderer *gifRenderer() { return &m_gifRenderer; }

    // Hands `url` to the player of `format` ("mp4", "lottie" or "gif"); an unknown format feeds none.
    Q_INVOKABLE void show(const QString &format, const QUrl &url);
    // When the view goes away: pauses the visible video and drops a clip still loading, stops the
    // GIF, leaves a Lottie as it is.
    Q_INVOKABLE void stop(const QString &format);
    // Undoes stop(): plays the visible video or the GIF again.
    Q_INVOKABLE void resume(const QString &format);
    // Drops the video player with its decoded clips; the next MP4 file makes a new one.
    Q_INVOKABLE void releaseVideo();

Q_SIGNALS:
    void videoPlayerChanged();

private:
    VideoPlayerManager *ensureVideoPlayer();
    void setPlaying(const QString &format, bool playing);

    VideoPlayerManager *m_videoPlayer = nullptr;
    LottieRenderer m_lottieRenderer;
    GIFRenderer m_gifRenderer;
};
