/*
 * Exercises how raw session status records become SessionInstance values, through data-driven Qt
 * tests. A payload first goes through SessionStatusUpdate::fromJson, which only checks key types.
 * A decoded update then goes through SessionInstance::fromUpdate together with a read time, which
 * maps the status text, fills defaults and parses the timestamp. The tests check the resulting
 * fields, the lastUpdate chosen, displayName and operator==.
 */
#include "SessionInstance.h"

#include <QTest>
#include <QTimeZone>

class TestSessionInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void makeInstance();
    void timestamp_data();
    void timestamp();
    void displayName_data();
    void displayName();
    void equality();
};

// Each row pairs a payload with whether fromJson should yield a value. session_id, status and
// timestamp must be strings. The optional title, cwd and transcript_path may be absent or null but
// no other type, and unknown keys are ignored. Anything short of one complete top-level object
// fails.
void TestSessionInstance::decode_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");

    // The timestamp "x" still decodes, so timestamp text is not validated here; it is only parsed
    // later in fromUpdate.
    QTest::newRow("required keys only") << QByteArray(R"({"session_id":"a1","status":"working","timestamp":"x"})") << true;
    QTest::newRow("all keys, extra ignored")
        << QByteArray(R"({"session_id":"a1","status":"idle","title":"t","cwd":"/p","transcript_path":"/t","timestamp":"x","n":1})")
        << true;
    QTest::newRow("nulls for optionals")
        << QByteArray(R"({"session_id":"a1","status":"idle","title":null,"cwd":null,"transcript_path":null,"timestamp":"x"})")
        << true;
    QTest::newRow("no timestamp") << QByteArray(R"({"session_id":"a1","status":"working"})") << false;
    QTest::newRow("session_id a number") << QByteArray(R"({"session_id":7,"status":"working","timestamp":"x"})") << false;
    QTest::newRow("status null") << QByteArray(R"({"session_id":"a1","status":null,"timestamp":"x"})") << false;
    QTest::newRow("cwd a number") << QByteArray(R"({"session_id":"a1","status":"idle","cwd":3,"timestamp":"x"})") << false;
    QTest::newRow("title a list") << QByteArray(R"({"session_id":"a1","status":"idle","title":[],"timestamp":"x"})") << false;
    QTest::newRow("top-level list") << QByteArray(R"([{"session_id":"a1","status":"idle","timestamp":"x"}])") << false;
    QTest::newRow("half written") << QByteArray(R"({"session_id":"a1","sta)") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// Only whether a value exists is compared here; field contents are checked in makeInstance.
void TestSessionInstance::decode()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);

    QCOMPARE(SessionStatusUpdate::fromJson(json).has_value(), decodes);
}

// One read time is taken up front, so every conversion in this test is given the same moment.
void TestSessionInstance::makeInstance()
{
    const QDateTime readTime = QDateTime::currentDateTimeUtc();
    const auto minimal = SessionStatusUpdate::fromJson(
        R"({"session_id":"a1","status":"working","timestamp":"2025-01-31T09:30:00.123Z","title":null})");
    QVERIFY(minimal);
    const auto instance = SessionInstance::fromUpdate(*minimal, readTime);
    QVERIFY(instance);
    QCOMPARE(instance->sessionId, "a1");
    QCOMPARE(instance->status, ClaudeStatus::Working);
    // A null title is expected to be replaced by the default "New Session".
    QCOMPARE(instance->title, "New Session");
    QCOMPARE(instance->cwd, QString());
    // An absent cwd becomes an empty string, and displayName then falls back to "Session".
    QCOMPARE(instance->displayName(), "Session");
    QCOMPARE(instance->transcriptPath, std::nullopt);
    // None of these three fields come from the payload, so fromUpdate leaves them empty.
    QCOMPARE(instance->selectedSkinId, std::nullopt);
    QCOMPARE(instance->sessionNumber, std::nullopt);

    const auto full = SessionStatusUpdate::fromJson(
        R"({"session_id":"b2","status":"needs_input","title":"Fix","cwd":"/src/api","transcript_path":"/t.jsonl","timestamp":"x"})");
    const auto other = SessionInstance::fromUpdate(*full, readTime);
    QVERIFY(other);
    // The snake-case text "needs_input" maps to NeedsInput, and each optional string is carried
    // over as written.
    QCOMPARE(other->status, ClaudeStatus::NeedsInput);
    QCOMPARE(other->title, "Fix");
    QCOMPARE(other->cwd, "/src/api");
    QCOMPARE(other->transcriptPath, QString("/t.jsonl"));

    // "Working" with a capital W passes fromJson, which takes any string, but status text must
    // match exactly.
    const auto unknown = SessionStatusUpdate::fromJson(R"({"session_id":"a1","status":"Working","timestamp":"x"})");
    QVERIFY(unknown);
    // The unknown status makes fromUpdate return nothing, even though the record decoded.
    QVERIFY(!SessionInstance::fromUpdate(*unknown, readTime));
}

// A valid form is date, 'T', time, an optional fraction of at least one digit, then Z or a ±hh:mm
// offset under a day. Any other form makes fromUpdate keep the read time.
void TestSessionInstance::timestamp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: the time of reading

    // Every valid row resolves to this UTC instant plus some milliseconds.
    const QDateTime base(QDate(2025, 1, 31), QTime(9, 30), QTimeZone::utc());
    QTest::newRow("fraction, Z") << "2025-01-31T09:30:00.123Z" << base.addMSecs(123);
    QTest::newRow("whole seconds, Z") << "2025-01-31T09:30:00Z" << base;
    // The extra digits past milliseconds are dropped: .123456 gives 123 ms.
    QTest::newRow("microseconds") << "2025-01-31T09:30:00.123456Z" << base.addMSecs(123);
    QTest::newRow("one fraction digit") << "2025-01-31T09:30:00.5Z" << base.addMSecs(500);
    // 11:30 at +02:00 is 09:30 UTC, so offsets are converted to UTC rather than kept.
    QTest::newRow("positive offset") << "2025-01-31T11:30:00+02:00" << base;
    // 04:00 at -05:30 plus 5 h 30 min gives 09:30 UTC, and the 250 ms fraction survives.
    QTest::newRow("negative offset, fraction") << "2025-01-31T04:00:00.250-05:30" << base.addMSecs(250);
    QTest::newRow("no zone") << "2025-01-31T09:30:00" << QDateTime();
    QTest::newRow("space instead of T") << "2025-01-31 09:30:00" << QDateTime();
    QTest::newRow("date only") << "2025-01-31" << QDateTime();
    QTest::newRow("impossible date") << "2025-02-30T09:30:00Z" << QDateTime();
    QTest::newRow("hour 24") << "2025-01-31T24:00:00Z" << QDateTime();
    // 59.9999 s rounds to the nearest millisecond, 60.000 s, which carries into the next minute
    // and lands exactly on base.
    QTest::newRow("fraction rounded to the millisecond") << "2025-01-31T09:29:59.9999Z" << base;
    // An offset of a full day is out of range and rejected, as is hour 24 above.
    QTest::newRow("offset of a day") << "2025-01-31T09:30:00+24:00" << QDateTime();
    QTest::newRow("empty fraction") << "2025-01-31T09:30:00.Z" << QDateTime();
    QTest::newRow("trailing text") << "2025-01-31T09:30:00Zjunk" << QDateTime();
    QTest::newRow("words") << "yesterday" << QDateTime();
}

// The update is built directly rather than through fromJson, so any text reaches the timestamp
// parser. The read time is years away from base, so a fallback can never be mistaken for a parsed
// value.
void TestSessionInstance::timestamp()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const QDateTime readTime(QDate(2030, 6, 1), QTime(12, 0), QTimeZone::utc());
    SessionStatusUpdate update{"s", "idle", std::nullopt, std::nullopt, std::nullopt, text};
    const auto instance = SessionInstance::fromUpdate(update, readTime);
    QVERIFY(instance);
    QCOMPARE(instance->lastUpdate, expected.isValid() ? expected : readTime);
}

// displayName takes the last path component of cwd, ignoring one trailing slash, or "Session" when
// cwd is empty. It appends " (n)" only when sessionNumber is 2 or more, so 1 and no number both
// give the bare name.
void TestSessionInstance::displayName_data()
{
    QTest::addColumn<QString>("cwd");
    QTest::addColumn<int>("number"); // 0: none
    QTest::addColumn<QString>("expected");

    QTest::newRow("first of folder") << "/Users/me/projects/api" << 1 << "api";
    QTest::newRow("second of folder") << "/Users/me/projects/api" << 2 << "api (2)";
    QTest::newRow("twelfth") << "/Users/me/projects/api" << 12 << "api (12)";
    QTest::newRow("no number") << "/Users/me/projects/api" << 0 << "api";
    QTest::newRow("trailing slash") << "/Users/me/projects/api/" << 2 << "api (2)";
    QTest::newRow("relative") << "api" << 1 << "api";
    QTest::newRow("no folder") << "" << 0 << "Session";
    QTest::newRow("no folder, second") << "" << 2 << "Session (2)";
    // The root path has no last component, so "/" itself is shown.
    QTest::newRow("root") << "/" << 1 << "/";
}

void TestSessionInstance::displayName()
{
    QFETCH(QString, cwd);
    QFETCH(int, number);
    QFETCH(QString, expected);

    // A default-constructed instance, so only cwd and sessionNumber can affect the name.
    SessionInstance instance;
    instance.cwd = cwd;
    if (number)
        instance.sessionNumber = number;
    QCOMPARE(instance.displayName(), expected);
}

// Equality must take in the optional skin id and session number; a copy differing in either one
// alone compares unequal.
void TestSessionInstance::equality()
{
    SessionInstance a;
    a.sessionId = "a1";
    a.lastUpdate = QDateTime::currentDateTimeUtc();
    SessionInstance b = a;
    QVERIFY(a == b);
    b.selectedSkinId = QUuid::createUuid();
    QVERIFY(!(a == b));
    // b is reset to a copy of a, so only sessionNumber differs in the second check.
    b = a;
    b.sessionNumber = 1;
    QVERIFY(!(a == b));
}

QTEST_GUILESS_MAIN(TestSessionInstance)
#include "TestSessionInstance.moc"
