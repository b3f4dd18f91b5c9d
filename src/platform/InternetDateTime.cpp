/*
 * Accepts only text of the strict shape, then lets Qt read it and returns the moment converted to
 * UTC.
 */
#include "InternetDateTime.h"

#include <QRegularExpression>

std::optional<QDateTime> InternetDateTime::parse(const QString &text, Fraction fraction)
{
    // Hours end at 23: Qt reads "24:00:00" as the next midnight.
    static const QRegularExpression shape(QStringLiteral(
        "^[0-9]{4}-[0-9]{2}-[0-9]{2}T(?:[01][0-9]|2[0-3]):[0-9]{2}:[0-9]{2}(\\.[0-9]+)?(?:Z|[+-][0-9]{2}:[0-9]{2})$"));
    const QRegularExpressionMatch match = shape.match(text);
    // Capture 1 is the fraction, so Refused rejects "12:00:05.5Z" while Allowed accepts it.
    if (!match.hasMatch() || (fraction == Fraction::Refused && match.hasCaptured(1)))
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The shape lets impossible dates through, such as month 13, and Qt's reading rejects those.
    if (!moment.isValid())
        return std::nullopt;
    return moment.toUTC();
}
