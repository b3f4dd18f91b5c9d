#pragma once

#include <QQuickItem>
#include <QRegion>
#include <QtQml/qqmlregistration.h>

// Marks its parent's area, rounded to `radius`, as drawn: where nothing composites, the floating
// window is cut to the parts so marked (see PanelShape). A part counts while it is visible and
// `shown`; what an ancestor clips away does not count.
class WindowShapePart : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

public:
    explicit WindowShapePart(QQuickItem *parent = nullptr);
    ~WindowShapePart() override;

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    // The window area that this part covers now, empty while it does not count.
    QRegion drawnRegion() const;

Q_SIGNALS:
    void radiusChanged();
    void shownChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // The rounded outline is worked out again only when the area, its clip or the radius changes:
    // the shape is asked for on every frame, and an outline of ellipses is costly to make.
    struct Drawn
    {
        QRect whole;
        QRect pixels;
        qreal radius = 0;
        QRegion region;
    };

    void join(QQuickWindow *window);

    qreal m_radius = 0;
    bool m_shown = true;
    QPointer<QQuickWindow> m_joined;
    mutable Drawn m_drawn;
};
