/*
 * Converts between skin ids and the folder names that carry them.
 */
#include "SkinFolder.h"

#include <QRegularExpression>

QString SkinFolder::idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> SkinFolder::idFromName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // The pattern requires exactly the bare 36-character form, so a braced or padded name is
    // refused.
    if (!pattern.match(name).hasMatch())
        return std::nullopt;
    return QUuid::fromString(name);
}
