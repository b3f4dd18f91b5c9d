#pragma once

#include <QString>

#include <optional>

// Where a skin comes from. Stored in metadata.json as its raw value text.
enum class SkinType { Bundled, Custom, Paid };

// Exact match of the raw values "bundled", "custom", "paid".
std::optional<SkinType> skinTypeFromRawValue(const QString &text);
QString rawValue(SkinType type);
