#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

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
