#pragma once

#include <QByteArray>
#include <QDebug>
#include <QList>
#include <QPoint>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <memory>

// Items by object name in the visual tree below `root`, delegates of views included.
inline QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found.append(itemsNamed(child, name));
    }
    return found;
}

// Makes `qml` (a document with its imports) the content of `view`, sized to its root item, and
// shows it; gives the root item once the window is exposed, or null (QML errors are logged).
inline QQuickItem *showQml(QQuickView &view, const QByteArray &qml)
{
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view.engine());
    component.setData(qml, QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning() << component.errors();
        return nullptr;
    }
    view.setContent(QUrl(), &component, item);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.show();
    return QTest::qWaitForWindowExposed(&view) ? item : nullptr;
}

// Makes `qml` (a document with its imports, whose root is a window) in `engine` and shows it;
// gives the window once it is exposed, or null (QML errors are logged).
inline std::unique_ptr<QQuickWindow> showQmlWindow(QQmlEngine &engine, const QByteArray &qml)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        qWarning() << component.errors();
        return nullptr;
    }
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) ? std::move(window) : nullptr;
}

inline QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Rests the pointer at `position`. A move to where the pointer already is goes unseen: it comes
// from one point beside.
inline void hover(QWindow *window, const QPoint &position)
{
    QTest::mouseMove(window, position + QPoint(1, 1));
    QTest::mouseMove(window, position);
    QTest::qWait(20);
}

// A touch: a press that no hover went before, as a click before the pointer came.
inline void touch(QWindow *window, const QPoint &position)
{
    static QPointingDevice *screen = QTest::createTouchDevice();
    QTest::touchEvent(window, screen).press(0, position);
    QTest::touchEvent(window, screen).release(0, position);
}
