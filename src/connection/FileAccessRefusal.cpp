/*
 * Turns a refused file access into a permission-denied failure whose advice names the path as the
 * user knows it and gives a shell command that lifts the refusal. forPath stats the path to learn
 * whether it is a folder and who owns it, shortens it with shownPath and quotes it with shellWord.
 * It then picks the advice by errno first, then by owner, then by whether reading was refused.
 */
#include "FileAccessRefusal.h"

#include "platform/HomeFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Without a password entry the numeric id is shown, e.g. "1001".
QString userName(uid_t uid)
{
    const passwd *entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

// A path the shell takes as one word as it is; anything else is quoted.
QString shellWord(const QString &path)
{
    static const QString safe = QStringLiteral("@%+=:,./-_~");
    // Only ASCII letters, digits and the listed marks count as plain, so a space or accented
    // letter gets the path quoted.
    const bool plain = std::all_of(path.begin(), path.end(), [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || safe.contains(c);
    });
    if (plain)
        return path;
    QString quoted = path;
    // Each single quote becomes '"'"' (close, a double-quoted quote, reopen), so it's becomes
    // 'it'"'"'s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\"'\"'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
} // namespace

QString FileAccessRefusal::shownPath(const QString &path)
{
    const QString home = QDir::cleanPath(HomeFolder::path());
    const QString clean = QDir::cleanPath(path);
    // The added slash keeps /home/u2 from matching home /home/u, and a root home is never
    // shortened.
    if (clean.startsWith(home + QLatin1Char('/')) && home != QStringLiteral("/"))
        return QStringLiteral("~") + clean.mid(home.size());
    return clean;
}

HookInstallerFailure FileAccessRefusal::forPath(const QString &path, int error, bool reading)
{
    struct stat info {};
    // When stat fails, the path counts as neither a folder nor owned by another user.
    const bool known = ::stat(QFile::encodeName(path).constData(), &info) == 0;
    const bool folder = known && S_ISDIR(info.st_mode);
    const QString shown = shownPath(path);
    // Quoted as a whole except for a leading "~/", which the shell must still see.
    const QString word = shown.startsWith(QStringLiteral("~/")) ? QStringLiteral("~/") + shellWord(shown.mid(2))
                                                                 : shellWord(shown);
    const QString what = folder ? QStringLiteral("The folder %1").arg(shown) : shown;
    QString advice;
    if (error == EROFS) {
        advice = QStringLiteral("%1 is on a read-only file system, so Purrview cannot change it.").arg(what);
    } else if (error == EPERM) {
        // Refused whatever the mode says: the file system's immutable mark.
        advice = QStringLiteral("%1 is marked immutable, so Purrview cannot change it. Remove the mark "
                                "(sudo chattr -i %2) and try again.")
                     .arg(what, word);
    } else if (known && info.st_uid != ::getuid()) {
        advice = QStringLiteral("%1 belongs to the user %2, so Purrview cannot change it. Make it yours "
                                "(sudo chown %3 %4) and try again.")
                     .arg(what, userName(info.st_uid), userName(::getuid()), word);
    } else if (reading) {
        advice = QStringLiteral("%1 cannot be read. Make it readable and writable (chmod u+rw %2) and try again.")
                     .arg(what, word);
    } else {
        advice = QStringLiteral("%1 is read-only. Make it writable (chmod %2 %3) and try again.")
                     .arg(what, folder ? QStringLiteral("u+rwx") : QStringLiteral("u+rw"), word);
    }
    return HookInstallerFailure::permissionDenied(advice);
}
