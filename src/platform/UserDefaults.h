#pragma once

#include <QDateTime>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>

// The application's settings file (INI, organisation and application "Purrview", under
// $XDG_CONFIG_HOME). Values are read by kind: an absent key, or a value that is not of the kind
// asked for, reads as nothing, so every caller falls back to its own default.
//
// An INI file keeps plain values as text, so after a restart a Bool comes back as "true" or
// "false" and a number as its digits; such text counts as the kind it spells.
class UserDefaults
{
public:
    UserDefaults();

    template <typename T>
    std::optional<T> get(const QString &key) const;

    template <typename T>
    T read(const QString &key, T fallback) const
    {
        return get<T>(key).value_or(fallback);
    }

    bool contains(const QString &key) const;
    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);

private:
    QSettings m_settings;
};

template <>
std::optional<bool> UserDefaults::get<bool>(const QString &key) const;
template <>
std::optional<double> UserDefaults::get<double>(const QString &key) const;
template <>
std::optional<qint64> UserDefaults::get<qint64>(const QString &key) const;
template <>
std::optional<QString> UserDefaults::get<QString>(const QString &key) const;
template <>
std::optional<QDateTime> UserDefaults::get<QDateTime>(const QString &key) const;
