#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A faint square grid over the whole item: lines `gridSize` apart, 1 point wide, the first on the
// left and top edges, a last one on the right or bottom edge only when the side is a whole
// multiple of the grid size.
class GridPatternView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal gridSize READ gridSize WRITE setGridSize NOTIFY gridSizeChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)

public:
    explicit GridPatternView(QQuickItem *parent = nullptr);

    qreal gridSize() const { return m_gridSize; }
    void setGridSize(qreal gridSize);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &lineColor);

    // The offsets of the lines across a side of `length`: 0, gridSize, ... up to `length`. None
    // for a negative length or a grid size that is not above 0 (which would never end).
    static QList<qreal> lineOffsets(qreal length, qreal gridSize);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void gridSizeChanged();
    void lineColorChanged();

private:
    qreal m_gridSize = 40;
    QColor m_lineColor = Qt::white;
};
