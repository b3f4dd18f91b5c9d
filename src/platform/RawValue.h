#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

// The case whose raw value text is exactly `text` (case and spaces count), for enumerations that
// give each case its text through a `rawValue(Case)` beside them.
template<typename Enum>
std::optional<Enum> caseFromRawValue(const QString &text, std::initializer_list<Enum> cases)
{
    for (Enum candidate : cases) {
        if (text == rawValue(candidate))
            return candidate;
    }
    return std::nullopt;
}
