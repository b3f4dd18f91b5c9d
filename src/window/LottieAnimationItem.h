#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace rlottie {
class Animation;
}

// Plays a Lottie JSON file in a loop at normal speed, filling the item with the aspect ratio
// kept (the overflow is cropped). Files are parsed once per path (rlottie's shared cache) and
// each frame is drawn once per size (FrameCache).
// Shows nothing when there is no source or the file cannot be read or decoded.
class LottieAnimationItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
    Q_PROPERTY(int frame READ frame NOTIFY frameChanged)

public:
    explicit LottieAnimationItem(QQuickItem *parent = nullptr);
    ~LottieAnimationItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    bool isLoaded() const { return m_animation != nullptr; }
    int frame() const { return m_frame; }

    // The picture of the current frame as last rendered (empty when nothing is shown).
    QImage renderedImage() const { return m_image; }

Q_SIGNALS:
    void sourceChanged();
    void loadedChanged();
    void frameChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void load();
    void updatePlayback();
    void advance();
    void render();
    QSize renderSize() const;

    QUrl m_source;
    QDateTime m_modified;
    std::unique_ptr<rlottie::Animation> m_animation;
    QMetaObject::Connection m_windowShown;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    QImage m_image;
    bool m_imageChanged = false;
    int m_frame = -1;
};
