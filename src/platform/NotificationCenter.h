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

    static NotificationCenter &shared();
    static NotificationCenter *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    Q_INVOKABLE void post(const QString &name);

Q_SIGNALS:
    void posted(const QString &name);

private:
    NotificationCenter() = default;
};
