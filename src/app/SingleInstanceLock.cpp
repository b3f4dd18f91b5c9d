#include "SingleInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

SingleInstanceLock::SingleInstanceLock(QString path)
    : m_lock(std::make_unique<QLockFile>(path))
{
    // A live holder keeps its lock however long it runs; a dead one is detected by its process id.
    m_lock->setStaleLockTime(0);
}

QString SingleInstanceLock::defaultPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("purrview.lock"));
}

bool SingleInstanceLock::tryLock()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}
