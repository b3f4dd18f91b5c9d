#pragma once

#include <QImage>
#include <QSize>
#include <QVideoFrame>

struct SwsContext;

// Turns decoded video frames into pictures of the size they are shown at, cropped to fill it
// (as a video output's PreserveAspectCrop does), in one pass of libswscale. A cat of 200 points
// is drawn from a 200-pixel picture instead of a full frame sampled through a YUV shader each
// time the window is drawn. Keeps its scaler between frames of the same shape.
class VideoFrameScaler
{
public:
    VideoFrameScaler() = default;
    ~VideoFrameScaler();
    VideoFrameScaler(const VideoFrameScaler &) = delete;
    VideoFrameScaler &operator=(const VideoFrameScaler &) = delete;

    // An opaque RGBX picture of `size`; null when the frame cannot be read.
    QImage scaledToFill(const QVideoFrame &frame, QSize size);

private:
    QImage convert(QVideoFrame &frame, QSize size);

    SwsContext *m_context = nullptr;
};
