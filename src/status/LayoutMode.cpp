/*
 * Converts layout modes to and from the raw text under which they are stored.
 */
#include "LayoutMode.h"

#include "platform/RawValue.h"

namespace Layout {
std::optional<Mode> modeFromRawValue(const QString &text)
{
    // A case added to Mode needs a place in this list as well as in rawValue's switch below.
    return caseFromRawValue(text, {Mode::HorizontalBar, Mode::VerticalStack, Mode::List});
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
