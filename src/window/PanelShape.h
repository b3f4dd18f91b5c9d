#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>

class QQuickWindow;
class WindowShapePart;

// The shape of a window of ours where nothing composites: the union of what its content marks as
// drawn (the cat, and the controls while they show), so that nothing else of the window, no card
// or strip of window colour, covers the desktop. Worked out on every frame while active, before
// the frame is drawn, and announced only when it changes.
class PanelShape : public QObject
{
    Q_OBJECT

public:
    explicit PanelShape(QQuickWindow *window);

    // The shape of `window`, when it has one.
    static PanelShape *of(QQuickWindow *window);

    // Only a window that is not composited needs its shape.
    void setActive(bool active);
    // The drawn parts, in window coordinates; empty while no part is shown.
    QRegion region() const { return m_region; }

    void addPart(WindowShapePart *part);
    void removePart(WindowShapePart *part);

Q_SIGNALS:
    void regionChanged();

private:
    void update();
    QRegion computeRegion() const;

    QQuickWindow *m_window;
    QList<QPointer<WindowShapePart>> m_parts;
    QRegion m_region;
    bool m_active = false;
};
