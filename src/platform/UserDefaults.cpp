/*
 * Reads typed values from an INI settings file, accepting either a value of the native type or
 * text that spells it, because values reloaded from INI come back as strings. Each get
 * specialization returns nothing for an absent key or for a value of another kind, and read then
 * substitutes the caller's fallback.
 */
#include "UserDefaults.h"

#include <cmath>

namespace {
// Only these numeric types count. Bool and Char are not listed, so true never reads as the number
// 1.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}
} // namespace

UserDefaults::UserDefaults()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"), QStringLiteral("Purrview"))
{
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings.contains(key);
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
}

void UserDefaults::remove(const QString &key)
{
    m_settings.remove(key);
}

template <>
std::optional<bool> UserDefaults::get<bool>(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // Only the exact lowercase spellings count, so "True" or "1" read as nothing.
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

template <>
std::optional<double> UserDefaults::get<double>(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    bool ok = false;
    double number = 0;
    if (isNumber(value))
        number = value.toDouble(&ok);
    else if (value.typeId() == QMetaType::QString)
        number = value.toString().toDouble(&ok);
    // Infinity or NaN written by hand would break every size and timer computed from it.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

template <>
std::optional<qint64> UserDefaults::get<qint64>(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Text must be a whole integer: "12" reads as 12, but "12.0" and "12.5" read as nothing.
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    if (!isNumber(value))
        return std::nullopt;
    // A whole number held as a floating-point value still counts; a fraction does not.
    const double number = value.toDouble();
    // This constant rounds to 2^63 as a double, so the test keeps values from -2^63 up to but not
    // including 2^63. A stored 3.0 reads as 3, and 3.5 reads as nothing.
    constexpr double limit = 9223372036854775807.0;
    if (number != std::trunc(number) || number < -limit || number >= limit)
        return std::nullopt;
    return value.toLongLong();
}

template <>
std::optional<QString> UserDefaults::get<QString>(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    // There is no conversion, so a stored number does not read as text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

template <>
std::optional<QDateTime> UserDefaults::get<QDateTime>(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime();
}
