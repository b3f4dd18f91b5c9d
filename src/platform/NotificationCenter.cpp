#include "NotificationCenter.h"

#include <QQmlEngine>

NotificationCenter &NotificationCenter::shared()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter *NotificationCenter::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void NotificationCenter::post(const QString &name)
{
    Q_EMIT posted(name);
}
