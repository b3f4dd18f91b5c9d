#include "ClaudeSettingsFile.h"

#include "SettingsJsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
const QString HooksKey = QStringLiteral("hooks");
const QString CommandKey = QStringLiteral("command");
const QString MatcherKey = QStringLiteral("matcher");
const QString MatchAll = QStringLiteral("*");
const QString ManualScriptPath = QStringLiteral("~/.claude/hooks/status_writer.py");
constexpr int HookTimeoutSeconds = 5;

// The first four events take the matcher "*"; the others have no tool to match.
bool takesMatcher(const QString &event)
{
    const qsizetype index = ClaudeSettingsFile::hookEvents().indexOf(event);
    return index >= 0 && index < 4;
}

// The value as a list when every element is an object; a list of anything else counts as no list.
std::optional<QJsonArray> listOfObjects(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            return std::nullopt;
    }
    return list;
}

bool isOurHook(const QJsonValue &hook)
{
    const QJsonValue command = hook.toObject().value(CommandKey);
    return command.isString() && command.toString().contains(ClaudeSettingsFile::hookIdentifier);
}

QJsonObject hookObject(const QString &command)
{
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("command")},
        {CommandKey, command},
        {QStringLiteral("timeout"), HookTimeoutSeconds},
    };
}

// Characters a POSIX shell takes literally in a word.
bool isShellSafe(const QString &text)
{
    static const QString safePunctuation = QStringLiteral("@%+=:,./-_");
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const bool asciiAlphanumeric = c.unicode() < 128 && c.isLetterOrNumber();
        if (!asciiAlphanumeric && !safePunctuation.contains(c))
            return false;
    }
    return true;
}

QString shellQuoted(const QString &text)
{
    if (isShellSafe(text))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\"'\"'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

HookInstallerFailure unexpected(const QString &place, const QString &expected, const QJsonValue &value)
{
    return HookInstallerFailure::settingsRefused(
        HookInstallerFailure::SettingsProblem::UnexpectedForm,
        QStringLiteral("%1 is %2, not %3").arg(SettingsJsonReader::shown(place), SettingsJsonReader::kindOf(value), expected));
}

bool holdsOnlyOurHooks(const QJsonValue &entry)
{
    const QJsonArray hooks = entry.toObject().value(HooksKey).toArray();
    return std::all_of(hooks.begin(), hooks.end(), isOurHook);
}

// An entry of ours brought up to date: our hook object replaces the first of ours, and other
// members stay. Its matcher is ours to set, since no hook of the user's runs through it.
QJsonObject updatedEntry(QJsonObject entry, const QString &event, const QString &scriptPath)
{
    QJsonArray hooks = entry.value(HooksKey).toArray();
    for (qsizetype i = 0; i < hooks.size(); ++i) {
        if (isOurHook(hooks.at(i))) {
            hooks.replace(i, hookObject(ClaudeSettingsFile::hookCommand(scriptPath, event)));
            break;
        }
    }
    entry.insert(HooksKey, hooks);
    if (takesMatcher(event))
        entry.insert(MatcherKey, MatchAll);
    return entry;
}

QJsonObject withoutOurHooks(QJsonObject entry)
{
    QJsonArray others;
    for (const QJsonValue &hook : entry.value(HooksKey).toArray()) {
        if (!isOurHook(hook))
            others.append(hook);
    }
    entry.insert(HooksKey, others);
    return entry;
}

// One event's entries with ours up to date. An entry that also holds a hook of the user's is
// changed only by taking our hook out of it, so the user's hook keeps its matcher and runs for
// the same tools as before; ours then runs from an entry of its own, right after it. The first
// entry that is ours alone is replaced in its place; later ones stay as they are.
QJsonArray withOurEntry(const QJsonArray &entries, const QString &event, const QString &scriptPath)
{
    QJsonArray merged;
    bool placed = false;
    std::optional<qsizetype> afterShared;
    for (const QJsonValue &entry : entries) {
        if (!ClaudeSettingsFile::entryHoldsOurCommand(entry)) {
            merged.append(entry);
        } else if (!holdsOnlyOurHooks(entry)) {
            merged.append(withoutOurHooks(entry.toObject()));
            if (!afterShared)
                afterShared = merged.size();
        } else if (!placed) {
            merged.append(updatedEntry(entry.toObject(), event, scriptPath));
            placed = true;
        } else {
            merged.append(entry);
        }
    }
    if (!placed)
        merged.insert(afterShared.value_or(merged.size()), ClaudeSettingsFile::hookEntry(event, scriptPath));
    return merged;
}

// The event's list of entries, empty when the event is missing; any other shape is refused.
std::variant<QJsonArray, HookInstallerFailure> entriesOf(const QJsonObject &hooks, const QString &event)
{
    const QString place = SettingsJsonReader::member(SettingsJsonReader::member({}, HooksKey), event);
    const QJsonValue value = hooks.value(event);
    if (value.isUndefined())
        return QJsonArray();
    if (!value.isArray())
        return unexpected(place, QStringLiteral("a list of entries"), value);
    const QJsonArray entries = value.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).isObject())
            return unexpected(SettingsJsonReader::element(place, i), QStringLiteral("an entry object"), entries.at(i));
    }
    return entries;
}

// The event's entries with our hook objects taken out; an entry left without hooks goes.
QJsonArray withoutOurHookObjects(const QJsonArray &entries)
{
    QJsonArray kept;
    for (const QJsonValue &value : entries) {
        if (!ClaudeSettingsFile::entryHoldsOurCommand(value)) {
            kept.append(value);
            continue;
        }
        const QJsonObject entry = withoutOurHooks(value.toObject());
        if (!entry.value(HooksKey).toArray().isEmpty())
            kept.append(entry);
    }
    return kept;
}
} // namespace

const QStringList &ClaudeSettingsFile::hookEvents()
{
    static const QStringList events{
        QStringLiteral("PreToolUse"), QStringLiteral("PostToolUse"), QStringLiteral("Notification"),
        QStringLiteral("PermissionRequest"), QStringLiteral("Stop"), QStringLiteral("SessionStart"),
        QStringLiteral("SessionEnd"),
    };
    return events;
}

QString ClaudeSettingsFile::hookCommand(const QString &scriptPath, const QString &event)
{
    return QStringLiteral("python3 ") + shellQuoted(scriptPath) + QLatin1Char(' ') + event;
}

QJsonObject ClaudeSettingsFile::hookEntry(const QString &event, const QString &scriptPath)
{
    QJsonObject entry{{HooksKey, QJsonArray{hookObject(hookCommand(scriptPath, event))}}};
    if (takesMatcher(event))
        entry.insert(MatcherKey, MatchAll);
    return entry;
}

QString ClaudeSettingsFile::manualConfigurationText()
{
    // Written out by hand rather than serialised: the text is fixed, member order included.
    QStringList lines{QStringLiteral("{"), QStringLiteral("  \"hooks\": {")};
    const QStringList &events = hookEvents();
    for (const QString &event : events) {
        lines << QStringLiteral("    \"%1\": [").arg(event) << QStringLiteral("      {");
        if (takesMatcher(event))
            lines << QStringLiteral("        \"matcher\": \"*\",");
        lines << QStringLiteral("        \"hooks\": [") << QStringLiteral("          {")
              << QStringLiteral("            \"type\": \"command\",")
              << QStringLiteral("            \"command\": \"python3 %1 %2\",").arg(ManualScriptPath, event)
              << QStringLiteral("            \"timeout\": %1").arg(HookTimeoutSeconds)
              << QStringLiteral("          }") << QStringLiteral("        ]") << QStringLiteral("      }")
              << (event == events.last() ? QStringLiteral("    ]") : QStringLiteral("    ],"));
    }
    lines << QStringLiteral("  }") << QStringLiteral("}");
    return lines.join(QLatin1Char('\n'));
}

std::optional<QJsonObject> ClaudeSettingsFile::hooksObject(const QByteArray &content)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue hooks = document.object().value(HooksKey);
    if (!hooks.isObject())
        return std::nullopt;
    return hooks.toObject();
}

bool ClaudeSettingsFile::entryHoldsOurCommand(const QJsonValue &entry)
{
    const auto hooks = listOfObjects(entry.toObject().value(HooksKey));
    return hooks && std::any_of(hooks->begin(), hooks->end(), isOurHook);
}

bool ClaudeSettingsFile::eventHoldsOurCommand(const QJsonObject &hooks, const QString &event)
{
    const auto entries = listOfObjects(hooks.value(event));
    return entries && std::any_of(entries->begin(), entries->end(), entryHoldsOurCommand);
}

bool ClaudeSettingsFile::notificationMatchesAll(const QJsonObject &hooks)
{
    const auto entries = listOfObjects(hooks.value(QStringLiteral("Notification")));
    return entries && std::any_of(entries->begin(), entries->end(), [](const QJsonValue &entry) {
        const QJsonValue matcher = entry.toObject().value(MatcherKey);
        return entryHoldsOurCommand(entry) && matcher.isString() && matcher.toString() == MatchAll;
    });
}

ClaudeSettingsFile::InstallEdit ClaudeSettingsFile::withOurHooks(const std::optional<QByteArray> &content,
                                                                 const QString &scriptPath)
{
    QJsonObject settings;
    if (content && !content->isEmpty()) {
        const auto parsed = SettingsJsonReader::read(*content);
        if (const auto *failure = std::get_if<HookInstallerFailure>(&parsed))
            return *failure;
        const QJsonDocument document = std::get<QJsonDocument>(parsed);
        if (!document.isObject())
            return unexpected({}, QStringLiteral("an object"), QJsonValue(document.array()));
        settings = document.object();
    }

    const QJsonValue hooksValue = settings.value(HooksKey);
    if (!hooksValue.isUndefined() && !hooksValue.isObject())
        return unexpected(SettingsJsonReader::member({}, HooksKey), QStringLiteral("an object"), hooksValue);
    QJsonObject hooks = hooksValue.toObject();

    for (const QString &event : hookEvents()) {
        const auto entries = entriesOf(hooks, event);
        if (const auto *failure = std::get_if<HookInstallerFailure>(&entries))
            return *failure;
        hooks.insert(event, withOurEntry(std::get<QJsonArray>(entries), event, scriptPath));
    }
    settings.insert(HooksKey, hooks);
    return serialise(settings);
}

ClaudeSettingsFile::UninstallEdit ClaudeSettingsFile::withoutOurHooks(const QByteArray &content)
{
    const auto parsed = SettingsJsonReader::read(content);
    if (const auto *failure = std::get_if<HookInstallerFailure>(&parsed))
        return *failure;
    const QJsonDocument document = std::get<QJsonDocument>(parsed);
    if (!document.isObject())
        return LeaveUnchanged{};

    QJsonObject settings = document.object();
    const QJsonValue hooksValue = settings.value(HooksKey);
    if (!hooksValue.isObject())
        return LeaveUnchanged{};
    QJsonObject hooks = hooksValue.toObject();
    bool changed = false;
    for (const QString &event : hookEvents()) {
        const auto entries = listOfObjects(hooks.value(event));
        if (!entries || !eventHoldsOurCommand(hooks, event))
            continue;
        const QJsonArray kept = withoutOurHookObjects(*entries);
        if (kept.isEmpty())
            hooks.remove(event);
        else
            hooks.insert(event, kept);
        changed = true;
    }
    if (!changed)
        return LeaveUnchanged{};
    // A "hooks" that only our entries filled goes with them.
    if (hooks.isEmpty())
        settings.remove(HooksKey);
    else
        settings.insert(HooksKey, hooks);
    return serialise(settings);
}

QByteArray ClaudeSettingsFile::serialise(const QJsonObject &settings)
{
    // QJsonObject keeps its members sorted by key, so the output is sorted at every level.
    return QJsonDocument(settings).toJson(QJsonDocument::Indented);
}
