/*
 * Maps each layout mode to its stored text and back.
 */
#include "LayoutMode.h"

namespace Layout {
// Matching is exact, case included: "list" gives List, while "List" gives nullopt.
std::optional<Mode> modeFromRawValue(const QString &text)
{
    for (Mode mode : allModes) {
        if (text == rawValue(mode))
            return mode;
    }
    return std::nullopt;
}

QString rawValue(Mode mode)
{
    switch (mode) {
    case Mode::HorizontalBar:
        return QStringLiteral("horizontalBar");
    case Mode::VerticalStack:
        return QStringLiteral("verticalStack");
    case Mode::List:
        return QStringLiteral("list");
    }
    return {};
}
} // namespace Layout
