#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Internet date-times (RFC 3339) as the hook script and skin metadata write them: a date, "T", the
// time to the second, an optional fraction, then "Z" or a "+hh:mm"/"-hh:mm" offset.
namespace InternetDateTime {
enum class Fraction { Allowed, Refused };

// The moment in UTC, rounded to the millisecond; none for any other text. Qt's ISO reading is more
// lenient (a space for "T", a date alone, no zone read as local time): the shape is checked first.
std::optional<QDateTime> parse(const QString &text, Fraction fraction);
} // namespace InternetDateTime
