#include "LottieAnimationItem.h"

#include "FrameCache.h"
#include "skins/LottieDocument.h"

#include <QFileInfo>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <rlottie.h>

#include <cmath>

namespace {
std::unique_ptr<rlottie::Animation> loadAnimation(const QUrl &url)
{
    if (!url.isLocalFile())
        return nullptr;
    // Read and checked as the skin import does: a skin folder's file is no more trusted than
    // the one the user chose, and an image path must not lead rlottie out of the folder.
    auto animation = LottieDocument::read(url.toLocalFile()).load();
    if (animation && (animation->totalFrame() == 0 || !(animation->frameRate() > 0)))
        return nullptr;
    return animation;
}
} // namespace

LottieAnimationItem::LottieAnimationItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &LottieAnimationItem::advance);
}

LottieAnimationItem::~LottieAnimationItem() = default;

void LottieAnimationItem::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    load();
    Q_EMIT sourceChanged();
}

void LottieAnimationItem::load()
{
    const bool wasLoaded = isLoaded();
    m_animation = loadAnimation(m_source);
    m_modified = QFileInfo(m_source.toLocalFile()).lastModified();
    m_frame = -1;
    m_image = QImage();
    m_imageChanged = true;
    m_clock.start();
    if (wasLoaded != isLoaded())
        Q_EMIT loadedChanged();
    updatePlayback();
    update();
}

void LottieAnimationItem::updatePlayback()
{
    const bool shown = m_animation && window() && window()->isVisible() && isVisible() && width() > 0
        && height() > 0;
    if (!shown) {
        m_ticker.stop();
        return;
    }
    m_ticker.setInterval(std::max(1, int(std::lround(1000.0 / m_animation->frameRate()))));
    if (!m_ticker.isActive())
        m_ticker.start();
    advance();
}

void LottieAnimationItem::advance()
{
    const auto frames = qint64(m_animation->totalFrame());
    const int frame = int(qint64(double(m_clock.elapsed()) * m_animation->frameRate() / 1000.0) % frames);
    if (frame == m_frame && m_image.size() == renderSize())
        return;
    m_frame = frame;
    render();
    Q_EMIT frameChanged();
}

QSize LottieAnimationItem::renderSize() const
{
    // Fill: scale the animation until it covers the item, keeping its aspect ratio.
    size_t width = 0;
    size_t height = 0;
    m_animation->size(width, height);
    if (width == 0 || height == 0)
        return {};
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal scale = std::max(this->width() / qreal(width), this->height() / qreal(height)) * ratio;
    return QSize(int(std::ceil(qreal(width) * scale)), int(std::ceil(qreal(height) * scale)));
}

void LottieAnimationItem::render()
{
    const QSize size = renderSize();
    if (size.isEmpty())
        return;
    // After the first loop every frame comes from the cache: drawing is the costly part.
    const FrameCache::Clip clip{m_source.toLocalFile(), m_modified, size};
    QImage image = FrameCache::shared().frame(clip, m_frame).image;
    if (image.isNull()) {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(size.width()),
                                 size_t(size.height()), size_t(image.bytesPerLine()));
        m_animation->renderSync(size_t(m_frame), surface);
        FrameCache::shared().insert(clip, m_frame, int(m_animation->totalFrame()), {image});
    }
    m_image = image;
    m_imageChanged = true;
    update();
}

QSGNode *LottieAnimationItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    if (m_imageChanged || !node->texture()) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    // Show the centre of the scaled picture; what lies outside the item is cropped.
    const QSizeF picture = m_image.size();
    const qreal scale = std::max(width() / picture.width(), height() / picture.height());
    const QSizeF visible(width() / scale, height() / scale);
    node->setSourceRect(QRectF(QPointF((picture.width() - visible.width()) / 2, (picture.height() - visible.height()) / 2),
                               visible));
    node->setRect(boundingRect());
    return node;
}

void LottieAnimationItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        updatePlayback();
}

void LottieAnimationItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A hidden window shows nothing: no frames are rendered until it is shown again.
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this, &LottieAnimationItem::updatePlayback);
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged || change == ItemDevicePixelRatioHasChanged)
        updatePlayback();
}
