/*
 * Shows one picture at a time as a Quick item, cropped to its centre or fitted with letterboxing,
 * its corners rounded into the pixels. present() first offers the picture to m_direct, which may
 * put it on screen through a native window. Otherwise it stores a shaped copy in m_shown and
 * schedules updatePaintNode, which hands that copy to a PictureNode. Setters pass radius, outline
 * and overlay to m_direct before presenting again. Size, visibility, scene and pixel-ratio changes
 * call the virtual showingChanged().
 */
#include "CatPictureItem.h"

#include "PictureNode.h"

#include <QQuickWindow>

#include <cmath>

CatPictureItem::CatPictureItem(Scaling scaling, QQuickItem *parent)
    : QQuickItem(parent)
    , m_scaling(scaling)
{
    setFlag(ItemHasContents);
    // When m_direct changes how pictures reach the screen, the current picture is presented again,
    // so the scene takes over.
    connect(&m_direct, &DirectPictureOutput::showAgain, this, &CatPictureItem::present);
}

void CatPictureItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    m_direct.setOutline(m_radius, m_outlineColor);
    // Presents the same picture again, so the new radius is cut into it on either route.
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
    // The outline only goes into direct pictures, but they must be redrawn to carry it.
    present();
    Q_EMIT outlineColorChanged();
}

void CatPictureItem::setDrawnOver(const QImage &picture)
{
    if (picture == m_drawnOver)
        return;
    m_drawnOver = picture;
    m_direct.setDrawnOver(picture);
    present();
    Q_EMIT drawnOverChanged();
}

QSize CatPictureItem::pixelSize() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounds up, so a fraction of a pixel still counts: a width of 100.3 at ratio 1.5 gives 151.
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

bool CatPictureItem::isShown() const
{
    return window() && window()->isVisible() && isVisible() && width() > 0 && height() > 0;
}

void CatPictureItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move keeps the pixel size, so only a resize needs new frames.
    if (newGeometry.size() != oldGeometry.size())
        showingChanged();
}

void CatPictureItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A hidden window shows nothing: no frames are made until it is shown again.
        disconnect(m_windowShown);
        // The old window's connection is dropped above; a null window leaves none.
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
    present();
    // Emits only when the picture turns null or stops being null.
    if (had != hasPicture())
        Q_EMIT hasPictureChanged();
}

QImage CatPictureItem::shownPicture() const
{
    // A local cutter keeps this const and leaves m_corners untouched.
    RoundedCorners corners;
    return shaped(corners);
}

void CatPictureItem::present()
{
    // The scene's picture is stale either way: it shows again when the item is covered. A picture
    // that goes directly is cropped and rounded on its way, never copied for the scene.
    m_shownChanged = true;
    if (m_direct.show(m_picture, visibleArea(), shownRect(), cornerRadius()))
        return;
    m_shown = shaped(m_corners);
    update();
}

QRect CatPictureItem::visibleArea() const
{
    const QRect whole(QPoint(), m_picture.size());
    if (m_scaling == Scaling::Fit || m_picture.isNull())
        return whole;
    // Keep the centre of a picture that covers the item; what lies outside is cropped.
    const QSizeF box = pixelSize();
    // Fill crops to the box's aspect: a 400x300 picture in a 200x200 box scales by 1.5, keeping
    // 300x300 from x = 50.
    const qreal scale = std::min(m_picture.width() / box.width(), m_picture.height() / box.height());
    const QSize visible = (box * scale).toSize().boundedTo(m_picture.size());
    // A zero-sized item gives an empty box, so the whole picture is used.
    if (visible.isEmpty())
        return whole;
    return QRect(QPoint((m_picture.width() - visible.width()) / 2, (m_picture.height() - visible.height()) / 2),
                 visible);
}

QRectF CatPictureItem::shownRect() const
{
    if (m_scaling == Scaling::Fill || m_picture.isNull())
        return boundingRect();
    // Fit letterboxes: 400x200 in a 100x100 item shows 100x50 at y = 25.
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

qreal CatPictureItem::cornerRadius() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qreal shownScale =
        m_scaling == Scaling::Fill ? visibleArea().width() / std::max(1.0, width() * ratio) : 1.0;
    return m_radius * ratio * shownScale;
}

QImage CatPictureItem::shaped(RoundedCorners &corners) const
{
    if (m_picture.isNull())
        return {};
    const QRect area = visibleArea();
    // Skips the copy when nothing is cropped.
    QImage image = area.size() == m_picture.size() ? m_picture : m_picture.copy(area);
    if (m_radius > 0)
        corners.cut(image, cornerRadius());
    return image;
}

QSGNode *CatPictureItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (m_picture.isNull() || m_shown.isNull() || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<PictureNode *>(oldNode);
    if (!node) {
        node = new PictureNode(window());
        // A fresh node has no texture yet, so it needs the picture even if the flag was cleared.
        m_shownChanged = true;
    }
    if (std::exchange(m_shownChanged, false))
        node->show(m_shown);
    // Set on every update, since a resize moves the shown rectangle without a new picture.
    node->setRect(shownRect());
    return node;
}
