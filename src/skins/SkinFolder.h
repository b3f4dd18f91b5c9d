#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// Naming rules of skin folders: a skin's folder is named by its id's canonical text, and the
// files that metadata.json names live directly inside it.
class SkinFolder
{
public:
    // 36 characters, upper-case hexadecimal digits in groups of 8-4-4-4-12, without braces.
    static QString idText(const QUuid &id);

    // The folder name read as a UUID (either case, no braces), or none.
    static std::optional<QUuid> idFromName(const QString &name);

};
