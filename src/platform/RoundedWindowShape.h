#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Cuts the rounded corners out of a window of ours while nothing composites: there the
// transparent pixels of a window show black, so the corners must not be part of the window at all.
// While a compositor runs the window is whole and draws its own transparent corners. It follows a
// compositor starting or stopping.
class RoundedWindowShape : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(int radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit RoundedWindowShape(QObject *parent = nullptr);

    // A window of `size` with corners rounded to `radius`, as a window mask.
    static QRegion region(QSize size, int radius);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    int radius() const { return m_radius; }
    void setRadius(int radius);

Q_SIGNALS:
    void windowChanged();
    void radiusChanged();

private:
    void apply();

    QPointer<QWindow> m_window;
    int m_radius = 0;
    bool m_composited = true;
};
