#pragma once

#include "HookInstallerFailure.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <variant>

// Reads Claude Code's settings.json strictly enough that rewriting it keeps what it means. Qt's
// reader keeps only the last of two members with the same name and cannot hold a number such as
// 1e400, so a rewrite would silently drop or change the user's data: such files are refused,
// with the place of the problem, as is text that is not JSON. A file that holds one bare value
// (null, 42, "text", true) is JSON all the same, only not the object that settings are.
class SettingsJsonReader
{
public:
    static std::variant<QJsonDocument, HookInstallerFailure> read(const QByteArray &text);

    // Places of members as jq writes them: ".hooks.Stop[1]", and .hooks["my event"] for a key
    // that is no plain name. The empty place is the top level.
    static QString member(const QString &place, const QString &key);
    static QString element(const QString &place, qsizetype index);
    // The place for a message: "the top level" for the empty one.
    static QString shown(const QString &place);
    // What a value is, for a message: "a number", "null", "a list", ...
    static QString kindOf(const QJsonValue &value);
};
