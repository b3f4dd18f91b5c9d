#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// In-process notifications without payload, delivered synchronously on the posting thread.
// Views post through the QML singleton.
class NotificationCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString HookStatusChanged = QStringLiteral("HookStatusChanged");
    static inline const QString OpenSkinCreator = QStringLiteral("OpenSkinCreator");
    static inline const QString WindowSizeChanged = QStringLiteral("WindowSizeChanged");
    static inline const QString LayoutModeChanged = QStringLiteral("LayoutModeChanged");
    static inline const QString CompactModeChanged = QStringLiteral("CompactModeChanged");

    static NotificationCenter &shared();
    static NotificationCenter *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    Q_INVOKABLE void post(const QString &name);

Q_SIGNALS:
    void posted(const QString &name);

private:
    NotificationCenter() = default;
};
