#pragma once

#include "status/WindowSizes.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The steps of the floating window's size behind the "−" and "+" buttons. The view binds
// windowSize to the settings store and stores the size that resizeRequested hands it.
class WindowSizeSteps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double windowSize READ windowSize WRITE setWindowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(int index READ index NOTIFY windowSizeChanged)
    Q_PROPERTY(bool canDecrease READ canDecrease NOTIFY windowSizeChanged)
    Q_PROPERTY(bool canIncrease READ canIncrease NOTIFY windowSizeChanged)

public:
    using QObject::QObject;

    // The position of the step equal to `size`; a size that is no step counts as the first.
    static int indexOf(double size);

    double windowSize() const { return m_windowSize; }
    void setWindowSize(double size);
    int index() const { return indexOf(m_windowSize); }
    bool canDecrease() const { return index() > 0; }
    bool canIncrease() const { return index() < WindowSizes::steps.size() - 1; }

    // Step from `index` as the buttons saw it; an index at the end of the list does nothing.
    Q_INVOKABLE void decrease(int index);
    Q_INVOKABLE void increase(int index);

Q_SIGNALS:
    void windowSizeChanged();
    void resizeRequested(double size);

private:
    double m_windowSize = WindowSizes::steps.value(1);
};
