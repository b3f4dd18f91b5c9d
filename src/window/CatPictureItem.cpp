#include "CatPictureItem.h"

#include "PictureNode.h"

#include <QQuickWindow>

#include <cmath>

CatPictureItem::CatPictureItem(Scaling scaling, QQuickItem *parent)
    : QQuickItem(parent)
    , m_scaling(scaling)
{
    setFlag(ItemHasContents);
    connect(&m_direct, &DirectPictureOutput::showAgain, this, &CatPictureItem::present);
}

void CatPictureItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    m_direct.setOutline(m_radius, m_outlineColor);
    showPicture(m_picture);
    Q_EMIT radiusChanged();
}

void CatPictureItem::setUncovered(bool uncovered)
{
    if (uncovered == isUncovered())
        return;
    m_direct.setUncovered(uncovered);
    Q_EMIT uncoveredChanged();
}

void CatPictureItem::setOutlineColor(const QColor &color)
{
    if (color == m_outlineColor)
        return;
    m_outlineColor = color;
    m_direct.setOutline(m_radius, m_outlineColor);
    present();
    Q_EMIT outlineColorChanged();
}

QSize CatPictureItem::pixelSize() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

bool CatPictureItem::isShown() const
{
    return window() && window()->isVisible() && isVisible() && width() > 0 && height() > 0;
}

void CatPictureItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        showingChanged();
}

void CatPictureItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A hidden window shows nothing: no frames are made until it is shown again.
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this, [this] { showingChanged(); });
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged || change == ItemDevicePixelRatioHasChanged)
        showingChanged();
    if (change == ItemVisibleHasChanged)
        present();
}

void CatPictureItem::showPicture(const QImage &picture)
{
    const bool had = hasPicture();
    m_picture = picture;
    m_shown = picture.isNull() ? QImage() : shaped(picture);
    present();
    if (had != hasPicture())
        Q_EMIT hasPictureChanged();
}

void CatPictureItem::present()
{
    // The scene's picture is stale either way: it shows again when the item is covered.
    m_shownChanged = true;
    if (!m_direct.show(m_shown, shownRect()))
        update();
}

QRectF CatPictureItem::shownRect() const
{
    if (m_scaling == Scaling::Fill || m_shown.isNull())
        return boundingRect();
    const QSizeF fitted = QSizeF(m_shown.size()).scaled(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QImage CatPictureItem::shaped(const QImage &picture)
{
    QImage image = picture;
    if (m_scaling == Scaling::Fill) {
        // Keep the centre of a picture that covers the item; what lies outside is cropped.
        const QSizeF box = pixelSize();
        const qreal scale = std::min(picture.width() / box.width(), picture.height() / box.height());
        const QSize visible = (box * scale).toSize().boundedTo(picture.size());
        if (visible != picture.size() && !visible.isEmpty())
            image = picture.copy(QRect(QPoint((picture.width() - visible.width()) / 2,
                                              (picture.height() - visible.height()) / 2),
                                       visible));
    }
    if (m_radius <= 0)
        return image;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal shownScale = m_scaling == Scaling::Fill ? image.width() / std::max(1.0, width() * ratio) : 1.0;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    m_corners.cut(image, m_radius * ratio * shownScale);
    return image;
}

QSGNode *CatPictureItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (m_shown.isNull() || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<PictureNode *>(oldNode);
    if (!node) {
        node = new PictureNode(window());
        m_shownChanged = true;
    }
    if (std::exchange(m_shownChanged, false))
        node->show(m_shown);
    node->setRect(shownRect());
    return node;
}
