#pragma once

#include <QSGSimpleTextureNode>

#include <memory>

class QQuickWindow;
class QImage;
class StreamingTexture;

// A textured rectangle that shows one picture at a time. Under a hardware-accelerated scene
// graph each new picture is uploaded into the one texture the node keeps; the software scene
// graph wraps the picture itself, without a copy.
class PictureNode : public QSGSimpleTextureNode
{
public:
    explicit PictureNode(QQuickWindow *window);
    ~PictureNode() override;

    void show(const QImage &picture);

private:
    QQuickWindow *const m_window;
    // Under a hardware-accelerated scene graph: the one texture every picture goes into.
    std::unique_ptr<StreamingTexture> m_streaming;
    // Under the software scene graph: the texture wrapping the picture shown.
    std::unique_ptr<QSGTexture> m_wrapped;
};
