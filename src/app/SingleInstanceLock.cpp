/*
 * Takes a per-user exclusive flock on one file without waiting, holding the descriptor open for
 * the object's life so the lock lasts as long as the object does. The first tryLock opens the file
 * and later calls reuse it, and the text of a failure is kept for failure().
 */
#include "SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstanceLock::SingleInstanceLock(QString path)
    : m_path(std::move(path))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    // Closing the descriptor is what releases the lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString SingleInstanceLock::defaultPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder, the temp folder holds the lock file.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("purrview.lock"));
}

SingleInstanceLock::Outcome SingleInstanceLock::tryLock()
{
    if (m_locked)
        return Outcome::Taken;
    if (m_descriptor < 0) {
        // O_CLOEXEC keeps child programs from inheriting the descriptor and with it the lock.
        m_descriptor = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
        if (m_descriptor < 0)
            return fail(QStringLiteral("cannot open"));
    }
    int result = 0;
    // A signal that interrupts flock leads to a retry rather than a failure.
    do {
        result = ::flock(m_descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    m_locked = result == 0;
    if (m_locked)
        return Outcome::Taken;
    // errno still comes from flock here. Only EWOULDBLOCK means another holder, for example
    // "cannot lock <path>: <reason>" follows anything else.
    return errno == EWOULDBLOCK ? Outcome::HeldElsewhere : fail(QStringLiteral("cannot lock"));
}

SingleInstanceLock::Outcome SingleInstanceLock::fail(const QString &what)
{
    m_failure = QStringLiteral("%1 %2: %3").arg(what, m_path, QString::fromLocal8Bit(std::strerror(errno)));
    return Outcome::Unusable;
}
