#pragma once

#include <QSettings>

#include <memory>

// The application's settings file as the settings store and the analytics client keep it, for
// tests to prepare and read back.
inline std::unique_ptr<QSettings> settingsStore()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Purrview"),
                                       QStringLiteral("Purrview"));
}
