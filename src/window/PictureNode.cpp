#include "PictureNode.h"

#include "StreamingTexture.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {
bool isSoftware(QQuickWindow *window)
{
    return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}
} // namespace

PictureNode::PictureNode(QQuickWindow *window)
    : m_window(window)
{
    setFiltering(QSGTexture::Linear);
}

PictureNode::~PictureNode() = default;

void PictureNode::show(const QImage &picture)
{
    if (isSoftware(m_window)) {
        std::unique_ptr<QSGTexture> wrapped(m_window->createTextureFromImage(picture));
        setTexture(wrapped.get());
        m_texture = std::move(wrapped);
        return;
    }
    if (!m_texture)
        m_texture = std::make_unique<StreamingTexture>();
    static_cast<StreamingTexture *>(m_texture.get())->setPicture(picture);
    // The same texture with new content: the renderer must take it up again.
    setTexture(m_texture.get());
    markDirty(DirtyMaterial);
}
