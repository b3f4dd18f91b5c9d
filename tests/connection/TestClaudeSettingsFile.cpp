/*
 * Tests the editing of a settings JSON file for hooks: building the fixed entry for each of seven
 * events, recognising entries that run the status_writer.py script, and computing install and
 * uninstall edits. An edit is either the new text, a failure, or, for uninstall, a LeaveUnchanged
 * marker. Helpers in the anonymous namespace parse the edited text back into objects, so expected
 * shapes are compared as JSON. Install is checked for keeping other entries in place, for giving
 * the same text when run twice and for refusing shapes it would have to replace. Uninstall is
 * checked for removing only our hooks and for leaving files with nothing of ours unwritten.
 */
#include "ClaudeSettingsFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
const QString Script = QStringLiteral("/home/u/.claude/hooks/status_writer.py");

QJsonObject parsed(const QByteArray &content)
{
    return QJsonDocument::fromJson(content).object();
}

QJsonObject object(const char *json)
{
    return parsed(QByteArray(json));
}

QJsonObject ourEntry(const QString &event)
{
    return ClaudeSettingsFile::hookEntry(event, Script);
}

// A refusal becomes a marker object, so a comparison with expected hooks fails with a readable
// difference instead of crashing on a missing value.
QJsonObject installed(const std::optional<QByteArray> &content)
{
    const auto edit = ClaudeSettingsFile::withOurHooks(content, Script);
    const auto *written = std::get_if<QByteArray>(&edit);
    return written ? parsed(*written) : QJsonObject{{QStringLiteral("refused"), true}};
}

// LeaveUnchanged maps back to the input, so callers can compare results whether or not the file
// would be rewritten.
QJsonObject uninstalled(const QJsonObject &settings)
{
    const auto edit = ClaudeSettingsFile::withoutOurHooks(QJsonDocument(settings).toJson());
    if (std::holds_alternative<ClaudeSettingsFile::LeaveUnchanged>(edit))
        return settings;
    const auto *written = std::get_if<QByteArray>(&edit);
    return written ? parsed(*written) : QJsonObject{{QStringLiteral("refused"), true}};
}

// Builds a user entry with a Bash matcher and one command hook. It holds the script's name only if
// the command given does.
QJsonObject otherEntry(const char *command)
{
    return QJsonObject{{QStringLiteral("matcher"), QStringLiteral("Bash")},
                       {QStringLiteral("hooks"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("command")},
                                                                        {QStringLiteral("command"), QString::fromUtf8(command)}}}}};
}

QJsonObject withHooks(const QJsonObject &hooks)
{
    return QJsonObject{{QStringLiteral("hooks"), hooks}};
}
} // namespace

class TestClaudeSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ourEntriesHaveTheirFixedShape();
    void manualConfigurationShowsTheSameEntries();
    void recognisesOurCommand_data();
    void recognisesOurCommand();
    void notificationNeedsAnEntryOfOursMatchingAll();
    void installKeepsOtherEntriesInTheirPlaces();
    void entriesHoldingUserHooksKeepTheirMeaning_data();
    void entriesHoldingUserHooksKeepTheirMeaning();
    void installRefusesShapesItWouldHaveToReplace_data();
    void installRefusesShapesItWouldHaveToReplace();
    void installingTwiceGivesTheSameText();
    void uninstallRemovesOnlyOurHooks();
    void uninstallLeavesOtherShapesAlone();
    void outputIsPrettyAndSorted();
};

void TestClaudeSettingsFile::ourEntriesHaveTheirFixedShape()
{
    // Seven events, in the order in which they are expected everywhere, including the manual text.
    QCOMPARE(ClaudeSettingsFile::hookEvents(),
             QStringList({"PreToolUse", "PostToolUse", "Notification", "PermissionRequest", "Stop", "SessionStart", "SessionEnd"}));
    // The Notification entry has matcher "*", a timeout of 5 and a command made of the script path
    // followed by the event name.
    QCOMPARE(ourEntry(QStringLiteral("Notification")),
             object(R"({"matcher": "*", "hooks": [{"type": "command", "timeout": 5,
                        "command": "python3 /home/u/.claude/hooks/status_writer.py Notification"}]})"));
    QCOMPARE(ourEntry(QStringLiteral("Stop")),
             object(R"({"hooks": [{"type": "command", "timeout": 5,
                        "command": "python3 /home/u/.claude/hooks/status_writer.py Stop"}]})"));
    // Only some events carry a matcher: PermissionRequest has one, SessionEnd does not.
    QVERIFY(ourEntry(QStringLiteral("PermissionRequest")).contains(QStringLiteral("matcher")));
    QVERIFY(!ourEntry(QStringLiteral("SessionEnd")).contains(QStringLiteral("matcher")));
}

void TestClaudeSettingsFile::manualConfigurationShowsTheSameEntries()
{
    const QString text = ClaudeSettingsFile::manualConfigurationText();
    QCOMPARE(text.size(), 1737);
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);

    // Events stand in canonical order in the text itself (a parsed object would sort them).
    qsizetype previous = -1;
    for (const QString &event : ClaudeSettingsFile::hookEvents()) {
        // Each event is found by its quoted key followed by a list opener in the raw text, and
        // each must stand after the one before it.
        const qsizetype at = text.indexOf(QLatin1Char('"') + event + QStringLiteral("\": ["));
        QVERIFY2(at > previous, qPrintable(event));
        previous = at;
        const QJsonObject expected = ClaudeSettingsFile::hookEntry(event, QStringLiteral("/home/u/.claude/hooks/status_writer.py"));
        const QByteArray entry = QJsonDocument(document.object()[QStringLiteral("hooks")][event].toArray()).toJson();
        // The manual text writes the script path with a leading ~. Replacing it with /home/u must
        // give exactly the entry that hookEntry builds. The entry is wrapped in an object because
        // parsed() returns objects.
        QCOMPARE(parsed("{\"e\":" + QByteArray(entry).replace("~", "/home/u") + "}")[QStringLiteral("e")].toArray().first().toObject(),
                 expected);
    }
}

void TestClaudeSettingsFile::recognisesOurCommand_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("ours");

    QTest::newRow("our entry") << QJsonDocument(ourEntry(QStringLiteral("Stop"))).toJson() << true;
    // Recognition looks for the script's file name in a command, whatever folder comes before it.
    QTest::newRow("script in another folder") << QByteArray(R"({"hooks": [{"command": "python3 /opt/x/status_writer.py Stop"}]})") << true;
    QTest::newRow("after another hook") << QByteArray(R"({"hooks": [{"command": "lint"}, {"command": "status_writer.py"}]})") << true;
    // The match is case-sensitive.
    QTest::newRow("other letter case") << QByteArray(R"({"hooks": [{"command": "python3 Status_Writer.py Stop"}]})") << false;
    // One element that is not an object makes the entry not ours, even though another hook names
    // the script.
    QTest::newRow("list holds a number") << QByteArray(R"({"hooks": [{"command": "status_writer.py"}, 3]})") << false;
    QTest::newRow("hooks not a list") << QByteArray(R"({"hooks": {"command": "status_writer.py"}})") << false;
    QTest::newRow("command not text") << QByteArray(R"({"hooks": [{"command": ["status_writer.py"]}]})") << false;
    QTest::newRow("no hooks") << QByteArray(R"({"command": "status_writer.py"})") << false;
}

void TestClaudeSettingsFile::recognisesOurCommand()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, ours);
    QCOMPARE(ClaudeSettingsFile::entryHoldsOurCommand(parsed(entry)), ours);
    // Our entry is put second, after a user's entry, so eventHoldsOurCommand must look past the
    // first entry of the event.
    const QJsonObject hooks{{QStringLiteral("Stop"), QJsonArray{otherEntry("lint"), parsed(entry)}}};
    QCOMPARE(ClaudeSettingsFile::eventHoldsOurCommand(hooks, QStringLiteral("Stop")), ours);
}

void TestClaudeSettingsFile::notificationNeedsAnEntryOfOursMatchingAll()
{
    QJsonObject toolMatcher = ourEntry(QStringLiteral("Notification"));
    toolMatcher.insert(QStringLiteral("matcher"), QStringLiteral("Bash"));
    QJsonObject noMatcher = toolMatcher;
    noMatcher.remove(QStringLiteral("matcher"));
    QJsonObject otherWithAll = otherEntry("notify-send");
    otherWithAll.insert(QStringLiteral("matcher"), QStringLiteral("*"));
    const QString event = QStringLiteral("Notification");

    // It is enough that one of our entries uses matcher "*", even when another of ours matches
    // only Bash.
    QVERIFY(ClaudeSettingsFile::notificationMatchesAll({{event, QJsonArray{toolMatcher, ourEntry(event)}}}));
    QVERIFY(!ClaudeSettingsFile::notificationMatchesAll({{event, QJsonArray{toolMatcher, noMatcher}}}));
    // A user's entry with "*" does not count. The "*" must be on an entry holding our command.
    QVERIFY(!ClaudeSettingsFile::notificationMatchesAll({{event, QJsonArray{otherWithAll, noMatcher}}}));
    // A non-object element in the list makes the answer false even beside a correct entry of ours.
    QVERIFY(!ClaudeSettingsFile::notificationMatchesAll({{event, QJsonArray{ourEntry(event), 1}}}));
}

void TestClaudeSettingsFile::installKeepsOtherEntriesInTheirPlaces()
{
    QJsonObject oldStop = ourEntry(QStringLiteral("Stop"));
    oldStop.insert(QStringLiteral("hooks"), QJsonArray{QJsonObject{{QStringLiteral("command"), QStringLiteral("python3 /old/status_writer.py")}}});
    QJsonObject oldNotification = ourEntry(QStringLiteral("Notification"));
    oldNotification.remove(QStringLiteral("matcher"));
    const QJsonObject before = withHooks({
        {QStringLiteral("Stop"), QJsonArray{otherEntry("lint"), oldStop, oldStop}},
        {QStringLiteral("Notification"), QJsonArray{oldNotification, otherEntry("notify")}},
        {QStringLiteral("UserPromptSubmit"), QJsonArray{otherEntry("log")}},
    });

    const QJsonObject hooks = installed(QJsonDocument(before).toJson())[QStringLiteral("hooks")].toObject();
    // The first old entry of ours is replaced where it stood. The later copy of it is kept as it
    // was.
    QCOMPARE(hooks[QStringLiteral("Stop")].toArray(), QJsonArray({otherEntry("lint"), ourEntry(QStringLiteral("Stop")), oldStop}));
    // An entry of ours without a matcher is replaced in place by the full entry with "*".
    QCOMPARE(hooks[QStringLiteral("Notification")].toArray(),
             QJsonArray({ourEntry(QStringLiteral("Notification")), otherEntry("notify")}));
    QCOMPARE(hooks[QStringLiteral("UserPromptSubmit")].toArray(), QJsonArray{otherEntry("log")});
    QCOMPARE(hooks[QStringLiteral("PermissionRequest")].toArray(), QJsonArray{ourEntry(QStringLiteral("PermissionRequest"))});
    // Eight keys: the seven events of ours plus the user's UserPromptSubmit.
    QCOMPARE(hooks.size(), 8);
}

void TestClaudeSettingsFile::entriesHoldingUserHooksKeepTheirMeaning_data()
{
    QTest::addColumn<QJsonArray>("before");
    QTest::addColumn<QJsonArray>("afterInstall");
    QTest::addColumn<QJsonArray>("afterUninstall");

    const QJsonObject lint{{QStringLiteral("type"), QStringLiteral("command")}, {QStringLiteral("command"), QStringLiteral("lint.sh")}};
    const QJsonObject old{{QStringLiteral("type"), QStringLiteral("command")},
                          {QStringLiteral("command"), QStringLiteral("python3 /old/status_writer.py PreToolUse")}};
    // The shared entry holds an old hook of ours next to the user's lint hook, with a matcher and
    // an extra note field that must survive.
    const QJsonObject shared{{QStringLiteral("matcher"), QStringLiteral("Bash")}, {QStringLiteral("note"), QStringLiteral("mine")},
                             {QStringLiteral("hooks"), QJsonArray{old, lint}}};
    QJsonObject userPart = shared;
    userPart.insert(QStringLiteral("hooks"), QJsonArray{lint});
    const QJsonObject oldOfOurs{{QStringLiteral("hooks"), QJsonArray{old}}};
    const QJsonObject ours = ourEntry(QStringLiteral("PreToolUse"));

    // Our hook is taken out of the shared entry, which keeps its matcher and note, and our fresh
    // entry goes directly after it.
    QTest::newRow("shared entry") << QJsonArray{shared} << QJsonArray{userPart, ours} << QJsonArray{userPart};
    QTest::newRow("between entries of the user's")
        << QJsonArray{otherEntry("a"), shared, otherEntry("b")} << QJsonArray{otherEntry("a"), userPart, ours, otherEntry("b")}
        << QJsonArray{otherEntry("a"), userPart, otherEntry("b")};
    // When an entry of ours stands alone later, it is replaced there, and nothing is inserted
    // after the shared entry.
    QTest::newRow("shared, then one of ours alone") << QJsonArray{shared, otherEntry("a"), oldOfOurs}
                                                    << QJsonArray{userPart, otherEntry("a"), ours}
                                                    << QJsonArray{userPart, otherEntry("a")};
}

// A hook of the user's that shared an entry with our command keeps its matcher: only our hook is
// taken out of the entry, and ours runs from an entry of its own.
void TestClaudeSettingsFile::entriesHoldingUserHooksKeepTheirMeaning()
{
    QFETCH(QJsonArray, before);
    QFETCH(QJsonArray, afterInstall);
    QFETCH(QJsonArray, afterUninstall);
    const QString event = QStringLiteral("PreToolUse");

    const QJsonObject after = installed(QJsonDocument(withHooks({{event, before}})).toJson());
    QCOMPARE(after[QStringLiteral("hooks")][event].toArray(), afterInstall);
    // Installing again over the result must give back the same object.
    QCOMPARE(installed(QJsonDocument(after).toJson()), after);
    QCOMPARE(uninstalled(after)[QStringLiteral("hooks")][event].toArray(), afterUninstall);
}

void TestClaudeSettingsFile::installRefusesShapesItWouldHaveToReplace_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("not JSON") << QByteArray("model = opus");
    // Text that is only whitespace is refused, although an empty text is taken as an empty object.
    QTest::newRow("only spaces") << QByteArray("  \n");
    // Comments and trailing commas are not accepted as JSON, so such files are refused.
    QTest::newRow("comment") << QByteArray("{\n  // mine\n  \"model\": \"opus\"\n}");
    QTest::newRow("trailing comma") << QByteArray(R"({"model": "opus",})");
    QTest::newRow("top-level list") << QByteArray("[]");
    QTest::newRow("hooks a list") << QByteArray(R"({"hooks": []})");
    QTest::newRow("hooks null") << QByteArray(R"({"hooks": null})");
    QTest::newRow("event not a list") << QByteArray(R"({"hooks": {"Stop": {"hooks": []}}})");
    // An event list holding a plain string is refused, because install would have to drop or
    // replace it.
    QTest::newRow("event list with text") << QByteArray(R"({"hooks": {"PreToolUse": ["lint"]}})");
}

void TestClaudeSettingsFile::installRefusesShapesItWouldHaveToReplace()
{
    QFETCH(QByteArray, content);
    const auto edit = ClaudeSettingsFile::withOurHooks(content, Script);
    const auto *failure = std::get_if<HookInstallerFailure>(&edit);
    QVERIFY(failure);
    QCOMPARE(failure->error(), HookInstallerError::InvalidSettingsJSON);
    // The failure carries the error code, its name as text and a description that is not empty.
    QCOMPARE(failure->errorType(), QStringLiteral("invalidSettingsJSON"));
    QVERIFY(!failure->localizedDescription().isEmpty());
}

void TestClaudeSettingsFile::installingTwiceGivesTheSameText()
{
    const auto first = std::get<QByteArray>(ClaudeSettingsFile::withOurHooks(QByteArray(R"({"model": "opus"})"), Script));
    // Installing over its own output gives byte-identical text.
    QCOMPARE(std::get<QByteArray>(ClaudeSettingsFile::withOurHooks(first, Script)), first);
    // No file and an empty file both start from an empty object.
    const auto fresh = std::get<QByteArray>(ClaudeSettingsFile::withOurHooks(std::nullopt, Script));
    QCOMPARE(std::get<QByteArray>(ClaudeSettingsFile::withOurHooks(QByteArray(), Script)), fresh);
    QCOMPARE(parsed(fresh).keys(), QStringList{QStringLiteral("hooks")});
    // A fresh file holds only the hooks key, with an entry for each of the seven events.
    QCOMPARE(parsed(fresh)[QStringLiteral("hooks")].toObject().keys().size(), 7);
}

void TestClaudeSettingsFile::uninstallRemovesOnlyOurHooks()
{
    const QJsonObject onlyOurs = installed(QByteArray(R"({"model": "opus"})"));
    // When only our hooks were there, uninstall takes away the emptied hooks object as well and
    // leaves the user's other keys.
    QCOMPARE(uninstalled(onlyOurs), object(R"({"model": "opus"})"));

    QJsonObject twoOfOurs = withHooks({{QStringLiteral("Stop"), QJsonArray{otherEntry("lint"), ourEntry(QStringLiteral("Stop")),
                                                                          otherEntry("say"), ourEntry(QStringLiteral("Stop"))}}});
    // Both entries of ours go, and the user's entries keep their order.
    QCOMPARE(uninstalled(twoOfOurs), withHooks({{QStringLiteral("Stop"), QJsonArray{otherEntry("lint"), otherEntry("say")}}}));

    // A file with nothing of ours is not rewritten at all, so its formatting stays.
    for (const QByteArray &content : {QByteArray(R"({"hooks": {}, "model": "opus"})"), QByteArray(R"({"model": "opus"})"),
                                      QByteArray(R"({"hooks": {"Stop": [{"hooks": [{"command": "say"}]}]}})")}) {
        QVERIFY(std::holds_alternative<ClaudeSettingsFile::LeaveUnchanged>(ClaudeSettingsFile::withoutOurHooks(content)));
    }
}

void TestClaudeSettingsFile::uninstallLeavesOtherShapesAlone()
{
    // A top-level list is left alone by uninstall, while install refuses it.
    QVERIFY(std::holds_alternative<ClaudeSettingsFile::LeaveUnchanged>(ClaudeSettingsFile::withoutOurHooks("[1, 2]")));
    for (const QByteArray &content : {QByteArray(), QByteArray("{,}")}) {
        const auto edit = ClaudeSettingsFile::withoutOurHooks(content);
        // Empty and broken text give a failure from uninstall, although install treats empty text
        // as an empty object.
        QVERIFY(std::holds_alternative<HookInstallerFailure>(edit));
    }
    const QJsonObject odd = object(R"({"hooks": {"Stop": ["text", {"hooks": [{"command": "status_writer.py"}]}], "PreToolUse": 3}})");
    // Any element of an odd shape, such as text in the Stop list or a number for an event, leaves
    // the whole file unchanged, even the entry of ours in Stop.
    QCOMPARE(uninstalled(odd), odd);
    QCOMPARE(uninstalled(object(R"({"hooks": [1]})")), object(R"({"hooks": [1]})"));
}

void TestClaudeSettingsFile::outputIsPrettyAndSorted()
{
    const QByteArray text = ClaudeSettingsFile::serialise(object(R"({"b": {"z": 1, "a": [true]}, "a": "x"})"));
    // Keys are sorted at every level, the indent is four spaces and the text ends with a newline.
    QCOMPARE(text, QByteArray("{\n    \"a\": \"x\",\n    \"b\": {\n        \"a\": [\n            true\n        ],\n        \"z\": 1\n    }\n}\n"));
}

QTEST_GUILESS_MAIN(TestClaudeSettingsFile)
#include "TestClaudeSettingsFile.moc"
