/*
 * Posting emits the name on `posted`, so same-thread receivers run before `post` returns.
 */
#include "NotificationCenter.h"

void NotificationCenter::post(const QString &name)
{
    Q_EMIT posted(name);
}
