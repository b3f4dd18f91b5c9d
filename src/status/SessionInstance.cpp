#include "SessionInstance.h"

#include <QTimeZone>

namespace {
// Reads `count` decimal digits at `pos`, or -1.
int digits(QStringView text, qsizetype pos, int count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Internet date-time (RFC 3339): 2025-01-31T09:30:00[.123]Z or with a +hh:mm / -hh:mm offset.
// Fractions are kept to the millisecond. A missing zone fails.
std::optional<QDateTime> parseInternetDateTime(QStringView text)
{
    if (text.size() < 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':')
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;

    qsizetype pos = 19;
    int millisecond = 0;
    if (text[pos] == u'.') {
        const qsizetype start = ++pos;
        while (pos < text.size() && digits(text, pos, 1) >= 0) {
            if (pos - start < 3)
                millisecond = millisecond * 10 + digits(text, pos, 1);
            ++pos;
        }
        if (pos == start)
            return std::nullopt;
        for (qsizetype n = pos - start; n < 3; ++n)
            millisecond *= 10;
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid() || pos >= text.size())
        return std::nullopt;

    int offsetSeconds = 0;
    if (text[pos] == u'Z' && pos + 1 == text.size()) {
        offsetSeconds = 0;
    } else if ((text[pos] == u'+' || text[pos] == u'-') && pos + 6 == text.size() && text[pos + 3] == u':') {
        const int offsetHours = digits(text, pos + 1, 2), offsetMinutes = digits(text, pos + 4, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (text[pos] == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    return QDateTime(date, time, QTimeZone::utc()).addSecs(-offsetSeconds);
}
} // namespace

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
    instance.lastUpdate = parseInternetDateTime(update.timestamp).value_or(readTime);
    instance.transcriptPath = update.transcriptPath;
    return instance;
}

QString SessionInstance::folderName() const
{
    QStringView path(cwd);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == u"/")
        return QStringLiteral("/");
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
