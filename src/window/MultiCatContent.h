#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the floating window's content asks of the session, status and skin services when the
// window falls back from several cats to one, and when it first appears.
class MultiCatContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // On leaving multi-cat mode the single cat continues with the newest remaining session: its
    // skin becomes current (when it has one) and its status the current status, unless the status
    // file was written later.
    Q_INVOKABLE static void syncSingleSession(bool isSingle);
    // Gives a session the skin chosen in its tile.
    Q_INVOKABLE static void setSessionSkin(const QString &sessionId, const QString &skinId);
    // Starts the status and the sessions monitoring; each starts once only.
    Q_INVOKABLE static void startMonitoring();
};
