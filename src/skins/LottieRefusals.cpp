/*
 * Remembers each Lottie file's play verdict against its modification time and size, reading the
 * file again only when one of those changes.
 */
#include "LottieRefusals.h"

#include "LottieDocument.h"

#include <QFile>

#include <sys/stat.h>

LottieRefusals::Verdict LottieRefusals::check(const QString &path)
{
    struct stat info {};
    Entry entry;
    // When stat fails, the entry keeps its zeros, and these match an earlier failed stat.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        entry.seconds = info.st_mtim.tv_sec;
        entry.nanoseconds = info.st_mtim.tv_nsec;
        entry.size = info.st_size;
    }
    const auto known = m_entries.constFind(path);
    if (known != m_entries.constEnd() && known->seconds == entry.seconds
        && known->nanoseconds == entry.nanoseconds && known->size == entry.size)
        return {known->refusal, false};
    entry.refusal = LottieDocument::read(path).playRefusal();
    m_entries.insert(path, entry);
    return {entry.refusal, true};
}
