#pragma once

#include "HookInstallerFailure.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The content of Claude Code's settings.json as far as our hook entries go: recognising them,
// merging them in and taking them out again. Pure: it works on bytes and JSON values and touches
// no file, so every edit of the user's file can be tested on its own.
//
// An entry is ours when its "hooks" list (of objects only) has a hook object whose "command" text
// contains "status_writer.py". Edits change nothing but our entries and our hook objects: every
// other member, event, entry and hook object stays, with its value and in its place.
class ClaudeSettingsFile
{
public:
    static inline const QString hookIdentifier = QStringLiteral("status_writer.py");

    // No write needed: uninstall leaves a file that holds nothing of ours (or whose top level is
    // not an object) alone, so the user's own formatting stays.
    struct LeaveUnchanged {};
    using InstallEdit = std::variant<QByteArray, HookInstallerFailure>;
    using UninstallEdit = std::variant<QByteArray, LeaveUnchanged, HookInstallerFailure>;

    // The seven events in their canonical order.
    static const QStringList &hookEvents();
    // "python3 <script path> <event>"; the path is shell-quoted only when it needs it.
    static QString hookCommand(const QString &scriptPath, const QString &event);
    static QJsonObject hookEntry(const QString &event, const QString &scriptPath);
    // The fixed text users can paste by hand, with the script path written "~/.claude/hooks/...".
    static QString manualConfigurationText();

    // The "hooks" object of a file whose top level is an object with an object "hooks", else nothing.
    static std::optional<QJsonObject> hooksObject(const QByteArray &content);
    static bool entryHoldsOurCommand(const QJsonValue &entry);
    static bool eventHoldsOurCommand(const QJsonObject &hooks, const QString &event);
    // Whether an entry of ours for "Notification" has the matcher "*".
    static bool notificationMatchesAll(const QJsonObject &hooks);

    // The new file content with our seven entries merged in. `content` is nothing when there is no
    // file; an empty file counts as an empty object. A file that is no JSON object, names a key
    // twice, or whose "hooks" or event lists have another shape, is refused rather than rewritten.
    // An entry that holds a hook of the user's beside ours loses only our hook; ours gets an entry
    // of its own, so the user's hook keeps its matcher.
    static InstallEdit withOurHooks(const std::optional<QByteArray> &content, const QString &scriptPath);
    // The new file content with every hook object of ours taken out.
    static UninstallEdit withoutOurHooks(const QByteArray &content);

    // Pretty-printed, members of every object sorted by key.
    static QByteArray serialise(const QJsonObject &settings);
};
