#pragma once

#include "VideoFrameScaler.h"

#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

// Shows the frames handed to its video sink, cropped to fill the item, as a plain texture of the
// item's own pixel size. Unlike Qt's VideoOutput it never gives its sink the scene graph's
// graphics context, so GStreamer starts no OpenGL context and thread of its own for each view,
// and drawing the window costs no YUV shader over a full-size frame.
class VideoFrameItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink *videoSink READ videoSink CONSTANT)

public:
    explicit VideoFrameItem(QQuickItem *parent = nullptr);

    QVideoSink *videoSink() { return &m_sink; }

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void show(const QVideoFrame &frame);
    QSize pixelSize() const;

    QVideoSink m_sink;
    QVideoFrame m_frame;
    bool m_pictureStale = false;
    // Used on the render thread only, while the main thread waits for it.
    VideoFrameScaler m_scaler;
};
