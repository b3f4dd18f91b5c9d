#include "SkinType.h"

std::optional<SkinType> skinTypeFromRawValue(const QString &text)
{
    for (SkinType type : {SkinType::Bundled, SkinType::Custom, SkinType::Paid}) {
        if (text == rawValue(type))
            return type;
    }
    return std::nullopt;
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
    return {};
}
