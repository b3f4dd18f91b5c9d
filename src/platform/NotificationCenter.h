#pragma once

#include "SharedInstance.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// In-process notifications without payload, delivered synchronously on the posting thread.
// Views post through the QML singleton.
class NotificationCenter : public QObject, public SharedInstance<NotificationCenter>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString HookStatusChanged = QStringLiteral("HookStatusChanged");
    static inline const QString OpenSkinCreator = QStringLiteral("OpenSkinCreator");

    Q_INVOKABLE void post(const QString &name);

Q_SIGNALS:
    void posted(const QString &name);

private:
    friend class SharedInstance<NotificationCenter>;
    NotificationCenter() = default;
};
