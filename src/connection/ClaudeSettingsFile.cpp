#include "ClaudeSettingsFile.h"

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

HookInstallerFailure invalid(const QString &detail)
{
    return HookInstallerFailure::installerError(HookInstallerError::InvalidSettingsJSON, detail);
}

std::variant<QJsonDocument, HookInstallerFailure> parse(const QByteArray &content)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        return invalid(QStringLiteral("(%1 at character %2.)").arg(error.errorString()).arg(error.offset));
    }
    return document;
}

// Our entry in place of the user's version of it: our hook object replaces the first of ours, and
// whatever else the entry holds (another hook the user added to it, other members) stays.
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

// The event's entries with our hook objects taken out; an entry left without hooks goes.
QJsonArray withoutOurHookObjects(const QJsonArray &entries)
{
    QJsonArray kept;
    for (const QJsonValue &value : entries) {
        if (!ClaudeSettingsFile::entryHoldsOurCommand(value)) {
            kept.append(value);
            continue;
        }
        QJsonObject entry = value.toObject();
        QJsonArray others;
        for (const QJsonValue &hook : entry.value(HooksKey).toArray()) {
            if (!isOurHook(hook))
                others.append(hook);
        }
        if (others.isEmpty())
            continue;
        entry.insert(HooksKey, others);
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
        auto parsed = parse(*content);
        if (auto *failure = std::get_if<HookInstallerFailure>(&parsed))
            return *failure;
        const QJsonDocument document = std::get<QJsonDocument>(parsed);
        if (!document.isObject())
            return invalid(QStringLiteral("(Its top level is not an object.)"));
        settings = document.object();
    }

    const QJsonValue hooksValue = settings.value(HooksKey);
    if (!hooksValue.isUndefined() && !hooksValue.isObject())
        return invalid(QStringLiteral("(Its \"hooks\" is not an object.)"));
    QJsonObject hooks = hooksValue.toObject();

    for (const QString &event : hookEvents()) {
        const QJsonValue value = hooks.value(event);
        auto entries = value.isUndefined() ? std::optional<QJsonArray>(QJsonArray()) : listOfObjects(value);
        if (!entries)
            return invalid(QStringLiteral("(Its \"hooks\" member \"%1\" is not a list of entries.)").arg(event));
        const auto ours = std::find_if(entries->begin(), entries->end(), entryHoldsOurCommand);
        if (ours == entries->end())
            entries->append(hookEntry(event, scriptPath));
        else
            *ours = updatedEntry(ours->toObject(), event, scriptPath);
        hooks.insert(event, *entries);
    }
    settings.insert(HooksKey, hooks);
    return serialise(settings);
}

ClaudeSettingsFile::UninstallEdit ClaudeSettingsFile::withoutOurHooks(const QByteArray &content)
{
    auto parsed = parse(content);
    if (auto *failure = std::get_if<HookInstallerFailure>(&parsed))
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
