#pragma once

#include "RoundedCorners.h"
#include "VideoFrameScaler.h"

#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

// Shows the frames handed to its video sink, cropped to fill the item and with its corners rounded
// to `radius`, as a plain texture of the item's own pixel size. Unlike Qt's VideoOutput it never
// gives its sink the scene graph's graphics context, so GStreamer starts no OpenGL context and
// thread of its own for each view; and rounding the picture itself spares the window an offscreen
// layer and a mask pass per cat on every frame.
class VideoFrameItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink *videoSink READ videoSink CONSTANT)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit VideoFrameItem(QQuickItem *parent = nullptr);

    QVideoSink *videoSink() { return &m_sink; }
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

Q_SIGNALS:
    void radiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void show(const QVideoFrame &frame);
    void refresh();
    qreal pixelRatio() const;
    QImage picture();

    QVideoSink m_sink;
    QVideoFrame m_frame;
    qreal m_radius = 0;
    bool m_pictureStale = false;
    // Used on the render thread only, while the main thread waits for it.
    VideoFrameScaler m_scaler;
    RoundedCorners m_corners;
};
