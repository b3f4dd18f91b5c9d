#pragma once

#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Where a popover or a tooltip window opens: centred below its anchor, above it when the screen
// has no room below, and always wholly on the screen's available area.
class PopoverPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // All rectangles and the result in global coordinates.
    static QPointF place(const QRectF &anchor, const QSizeF &size, const QRectF &screen, qreal gap);
    // The top-left corner for a window of `size` below `anchor`, on the anchor's screen.
    Q_INVOKABLE QPointF below(QQuickItem *anchor, const QSizeF &size, qreal gap) const;
};
