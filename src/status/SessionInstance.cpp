/*
 * Builds a session from a parsed status record and derives the names shown for it: a missing title
 * or cwd gets a default, and the display name is the folder with its per-folder number.
 */
#include "SessionInstance.h"

#include "platform/InternetDateTime.h"

std::optional<SessionInstance> SessionInstance::fromUpdate(const SessionStatusUpdate &update, const QDateTime &readTime)
{
    const auto status = Claude::statusFromRawValue(update.status);
    if (!status)
        return std::nullopt;

    SessionInstance instance;
    instance.sessionId = update.sessionId;
    instance.status = *status;
    instance.title = update.title.value_or(QStringLiteral("New Session"));
    instance.cwd = update.cwd.value_or(QString());
    instance.lastUpdate = InternetDateTime::parse(update.timestamp, InternetDateTime::Fraction::Allowed).value_or(readTime);
    instance.transcriptPath = update.transcriptPath;
    return instance;
}

QString SessionInstance::folderName() const
{
    QStringView path(cwd);
    // Trailing slashes go first, so "/work/app/" gives "app"; a cwd made only of slashes shrinks
    // to "/" and is returned as is.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == u"/")
        return QStringLiteral("/");
    // With no slash, lastIndexOf gives -1 and the whole text is kept: "app" gives "app".
    return path.mid(path.lastIndexOf(u'/') + 1).toString();
}

QString SessionInstance::displayName() const
{
    QString name = folderName();
    if (name.isEmpty())
        name = QStringLiteral("Session");
    if (sessionNumber && *sessionNumber >= 2)
        name += QStringLiteral(" (%1)").arg(*sessionNumber);
    return name;
}
