#pragma once

#include "RoundedCorners.h"
#include "RoundedEdgeLine.h"
#include "SparsePicture.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

class PictureWindow;
class QQuickItem;

// Puts an item's pictures on the screen itself, in a native window over the item, while nothing
// of its scene is drawn over it: the window's scene is then not drawn again for every frame of a
// cat. Where it cannot (no X11, the item covered, hidden or showing its picture scaled), the item
// draws its picture through the scene as before; the native window goes once the scene shows the
// picture in its place. Faded or partly scrolled out of a view, the item is drawn by the scene.
class DirectPictureOutput : public QObject
{
    Q_OBJECT

public:
    explicit DirectPictureOutput(QQuickItem &item);
    ~DirectPictureOutput() override;

    // Whether nothing of the scene is drawn over the item; set by the view that knows.
    void setUncovered(bool uncovered);
    bool isUncovered() const { return m_uncovered; }
    // The line along the item's rounded edge that the scene draws over it, laid into each picture.
    void setOutline(qreal radius, const QColor &color);
    // What else the view draws over the item, as a picture of the item's pixel size, laid into
    // each picture; a null one for nothing. A picture of another size keeps the item in the scene.
    void setDrawnOver(const QImage &picture);

    // Shows `area` of `picture`, drawn at `rect` of the item with its corners cut to `cornerRadius`
    // pixels (0: cut already), on the screen itself. False when the item must draw it through its
    // scene.
    bool show(const QImage &picture, const QRect &area, const QRectF &rect, qreal cornerRadius = 0);

Q_SIGNALS:
    // The item must show its picture again: the way it goes to the screen has changed.
    void showAgain();

private:
    bool canShow(QSize pixels, const QRectF &rect) const;
    bool isShownWhole() const;
    void ensureWindow();
    void place();
    void handBack();
    void removeWindow();

    QQuickItem &m_item;
    QPointer<PictureWindow> m_window;
    bool m_uncovered = false;
    qreal m_outlineRadius = 0;
    QColor m_outlineColor = Qt::transparent;
    RoundedCorners m_corners;
    RoundedEdgeLine m_line;
    SparsePicture m_drawnOver;
    // Where the item lies in its window, in the window's coordinates.
    QRect m_sceneRect;
    QMetaObject::Connection m_placing;
    QMetaObject::Connection m_handingBack;
};
