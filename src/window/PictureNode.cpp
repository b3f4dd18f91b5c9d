/*
 * Shows a QImage as the node's texture. The software backend gets a new texture from the window
 * for each picture; other backends reuse one StreamingTexture whose content is replaced.
 */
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
    if (!isSoftware(window))
        m_streaming = std::make_unique<StreamingTexture>();
}

PictureNode::~PictureNode() = default;

void PictureNode::show(const QImage &picture)
{
    if (!m_streaming) {
        std::unique_ptr<QSGTexture> wrapped(m_window->createTextureFromImage(picture));
        // The node takes the new texture before the old one is released by the move, so it never
        // points at a destroyed texture.
        setTexture(wrapped.get());
        m_wrapped = std::move(wrapped);
        return;
    }
    m_streaming->setPicture(picture);
    // The same texture with new content: the renderer must take it up again.
    setTexture(m_streaming.get());
    markDirty(DirtyMaterial);
}
