/*
 * Maps skin types to and from the raw value texts stored in metadata.json.
 */
#include "SkinType.h"

#include "platform/RawValue.h"

std::optional<SkinType> skinTypeFromRawValue(const QString &text)
{
    return caseFromRawValue(text, {SkinType::Bundled, SkinType::Custom, SkinType::Paid});
}

QString rawValue(SkinType type)
{
    switch (type) {
    case SkinType::Bundled:
        return QStringLiteral("bundled");
    case SkinType::Custom:
        return QStringLiteral("custom");
    case SkinType::Paid:
        return QStringLiteral("paid");
    }
    // A value outside the enumerators gives an empty text.
    return {};
}
