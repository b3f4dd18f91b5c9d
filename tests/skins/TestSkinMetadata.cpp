/*
 * Checks how skin metadata JSON is read, written and turned into skins, and how skins are sorted.
 * Most tests build JSON from validObject through toJson and pass the bytes to
 * SkinMetadata::fromJson. That call either yields metadata or returns std::nullopt and fills an
 * error string. Skin::fromMetadata, Skin::fromFolderWithoutMetadata and Skin::builtInDefault each
 * make a Skin, and the tests check its per-status file names and field-by-field equality.
 * SkinOrder then sorts lists of skins by name. Data-driven tests pair a _data function that adds
 * rows with a body that fetches them.
 */
#include "Skin.h"
#include "SkinMetadata.h"
#include "SkinOrder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

namespace {
// Holds every required key with a valid value. Each refusal row changes one key of this object, so
// a failing row points at that key alone. animationFormat is gif here, which is why only the rows
// that drop or null it expect mp4.
QJsonObject validObject()
{
    return QJsonObject{
        {"name", "Ginger"},
        {"createdDate", "2025-03-04T05:06:07Z"},
        {"type", "custom"},
        {"isPurchased", false},
        {"animationFormat", "gif"},
        {"idleVideoPath", "idle.gif"},
        {"workingVideoPath", "working.gif"},
        {"needsInputVideoPath", "needs_input.gif"},
        {"completedVideoPath", "completed.gif"},
    };
}

// Writes compact output, the same form that SkinMetadata::toJson is expected to produce.
QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

class TestSkinMetadata : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAValidFile();
    void lenientReading_data();
    void lenientReading();
    void refusesUnreadableFiles_data();
    void refusesUnreadableFiles();
    void writesOnlyTheKeysThatHaveValues();
    void skinEqualityComparesEveryField();
    void folderWithoutMetadataIsNamedFromTheFolder();
    void defaultCatComesFirstThenCodePointOrder();
};

void TestSkinMetadata::readsAValidFile()
{
    QJsonObject object = validObject();
    object.insert("author", "Ann");
    object.insert("thumbnailPath", "thumbnail.png");
    object.insert("accentColorHex", "#E8743B");
    // A zone offset is accepted and normalised: 07:06:07+02:00 is the same instant as the 05:06:07
    // UTC compared below.
    object.insert("createdDate", "2025-03-04T07:06:07+02:00");

    const auto metadata = SkinMetadata::fromJson(toJson(object));
    QVERIFY(metadata);
    QCOMPARE(metadata->name, "Ginger");
    QCOMPARE(metadata->author, "Ann");
    QCOMPARE(metadata->createdDate, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
    QCOMPARE(metadata->type, SkinType::Custom);
    QCOMPARE(metadata->animationFormat, AnimationFormat::Gif);
    QCOMPARE(metadata->needsInputVideoPath, "needs_input.gif");
    QCOMPARE(metadata->thumbnailPath, "thumbnail.png");
    QCOMPARE(metadata->accentColorHex, "#E8743B");

    const QUuid id = QUuid::createUuid();
    // fromMetadata takes the id from its caller. The four status file names come from the four
    // *VideoPath keys.
    const Skin skin = Skin::fromMetadata(id, *metadata);
    QCOMPARE(skin.id, id);
    QCOMPARE(skin.fileName(ClaudeStatus::Idle), "idle.gif");
    QCOMPARE(skin.fileName(ClaudeStatus::Working), "working.gif");
    QCOMPARE(skin.fileName(ClaudeStatus::NeedsInput), "needs_input.gif");
    QCOMPARE(skin.fileName(ClaudeStatus::Completed), "completed.gif");
}

void TestSkinMetadata::lenientReading_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<bool>("isMp4");

    QJsonObject noFormat = validObject();
    noFormat.remove("animationFormat");
    // A missing or null format reads as mp4. Every other row keeps validObject's gif.
    QTest::newRow("no animationFormat is mp4") << noFormat << true;

    QJsonObject nullFormat = validObject();
    nullFormat.insert("animationFormat", QJsonValue::Null);
    QTest::newRow("null animationFormat is mp4") << nullFormat << true;

    // Keys the reader does not know, even "id", are ignored rather than refused.
    QJsonObject extras = validObject();
    extras.insert("id", "not read");
    extras.insert("rating", 5);
    QTest::newRow("extra keys") << extras << false;

    // Null is read the same as absent for the optional strings.
    QJsonObject nulls = validObject();
    nulls.insert("author", QJsonValue::Null);
    nulls.insert("thumbnailPath", QJsonValue::Null);
    nulls.insert("accentColorHex", QJsonValue::Null);
    QTest::newRow("null optionals") << nulls << false;
}

void TestSkinMetadata::lenientReading()
{
    QFETCH(QJsonObject, object);
    QFETCH(bool, isMp4);

    const auto metadata = SkinMetadata::fromJson(toJson(object));
    QVERIFY(metadata);
    // In every row the optionals are absent or null, so all three must come back as nullopt.
    QCOMPARE(metadata->author, std::nullopt);
    QCOMPARE(metadata->thumbnailPath, std::nullopt);
    QCOMPARE(metadata->accentColorHex, std::nullopt);
    const Skin skin = Skin::fromMetadata(QUuid::createUuid(), *metadata);
    // The format is checked on the Skin after fromMetadata, not on the metadata.
    QCOMPARE(skin.animationFormat == AnimationFormat::Mp4, isMp4);
}

void TestSkinMetadata::refusesUnreadableFiles_data()
{
    QTest::addColumn<QByteArray>("json");

    // Each helper starts from validObject and changes a single key, so that one change is what
    // must be refused.
    const auto with = [](const QString &key, const QJsonValue &value) {
        QJsonObject object = validObject();
        object.insert(key, value);
        return toJson(object);
    };
    const auto without = [](const QString &key) {
        QJsonObject object = validObject();
        object.remove(key);
        return toJson(object);
    };

    // Input that is not a JSON object at all: broken syntax, an array, and zero bytes.
    QTest::newRow("not JSON") << QByteArray("{\"name\": ");
    QTest::newRow("array") << QByteArray("[1, 2]");
    QTest::newRow("empty") << QByteArray();
    // Required keys that are left out.
    QTest::newRow("no isPurchased") << without("isPurchased");
    QTest::newRow("no name") << without("name");
    QTest::newRow("no idle file") << without("idleVideoPath");
    // Wrong types: a null or numeric name, a boolean written as text, and a number for the
    // optional author.
    QTest::newRow("null name") << with("name", QJsonValue::Null);
    QTest::newRow("name is a number") << with("name", 3);
    QTest::newRow("isPurchased as text") << with("isPurchased", "false");
    QTest::newRow("author is a number") << with("author", 1);
    // Enum values must match exactly, including case: "Custom" is refused while "custom" is read.
    QTest::newRow("unknown type") << with("type", "free");
    QTest::newRow("type case") << with("type", "Custom");
    QTest::newRow("unknown format") << with("animationFormat", "webm");
    // createdDate needs a date, a time and a zone, in whole seconds, on a day that exists in the
    // calendar.
    QTest::newRow("fractional seconds") << with("createdDate", "2025-03-04T05:06:07.5Z");
    QTest::newRow("no time") << with("createdDate", "2025-03-04");
    QTest::newRow("no zone") << with("createdDate", "2025-03-04T05:06:07");
    QTest::newRow("impossible date") << with("createdDate", "2025-02-30T05:06:07Z");
    // Each path must be one plain file name inside the skin's folder. An empty name, ".", "..", a
    // separator, an absolute path or a NUL character is refused, for the videos and the thumbnail
    // alike.
    QTest::newRow("empty file name") << with("idleVideoPath", "");
    QTest::newRow("dot") << with("workingVideoPath", ".");
    QTest::newRow("dot dot") << with("needsInputVideoPath", "..");
    QTest::newRow("climbs out") << with("completedVideoPath", "../../secret.mp4");
    QTest::newRow("absolute") << with("idleVideoPath", "/etc/passwd");
    QTest::newRow("subfolder") << with("idleVideoPath", "clips/idle.mp4");
    QTest::newRow("NUL") << with("idleVideoPath", QString("idle.mp4") + QChar(0) + "x");
    QTest::newRow("thumbnail climbs out") << with("thumbnailPath", "../thumbnail.png");
}

void TestSkinMetadata::refusesUnreadableFiles()
{
    QFETCH(QByteArray, json);

    QString error;
    // A refusal both returns nullopt and fills the error text.
    QCOMPARE(SkinMetadata::fromJson(json, &error), std::nullopt);
    QVERIFY(!error.isEmpty());
}

void TestSkinMetadata::writesOnlyTheKeysThatHaveValues()
{
    SkinMetadata metadata;
    metadata.name = "Plain";
    // The 750 ms fraction exists to show what writing does with sub-second time.
    metadata.createdDate = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58, 750), Qt::UTC);
    metadata.type = SkinType::Paid;
    metadata.animationFormat = AnimationFormat::Lottie;
    metadata.idleVideoPath = "idle.json";
    metadata.workingVideoPath = "working.json";
    metadata.needsInputVideoPath = "needs_input.json";
    metadata.completedVideoPath = "completed.json";

    const QByteArray json = metadata.toJson();
    // No space in the output shows that it is written compact.
    QVERIFY(!json.contains(' '));
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // Unset optionals are left out rather than written as null, and no id key is written.
    QVERIFY(!object.contains("author"));
    QVERIFY(!object.contains("thumbnailPath"));
    QVERIFY(!object.contains("accentColorHex"));
    QVERIFY(!object.contains("id"));
    // The milliseconds are dropped: 23:59:58.750 is written as 23:59:58Z.
    QCOMPARE(object.value("createdDate").toString(), "2024-12-31T23:59:58Z");
    QCOMPARE(object.value("type").toString(), "paid");
    QCOMPARE(object.value("animationFormat").toString(), "lottie");

    // So the round trip equals the original minus those 750 ms.
    SkinMetadata expected = metadata;
    expected.createdDate = expected.createdDate.addMSecs(-750);
    QCOMPARE(SkinMetadata::fromJson(json), expected);

    metadata.author = "Ann";
    metadata.thumbnailPath = "thumbnail.png";
    // "abc", with no leading hash, is kept as given.
    metadata.accentColorHex = "abc";
    // A +01:00 zone (offset 3600 s) is written as UTC, so 03:04:05+01:00 becomes 02:04:05Z. The
    // round trip still compares equal because QDateTime equality compares instants, not zones.
    metadata.createdDate = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone(3600));
    const auto full = SkinMetadata::fromJson(metadata.toJson());
    QCOMPARE(full, metadata);
    QCOMPARE(QJsonDocument::fromJson(metadata.toJson()).object().value("createdDate").toString(), "2024-01-02T02:04:05Z");
}

void TestSkinMetadata::skinEqualityComparesEveryField()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Two defaults made from the same time compare equal, so builtInDefault adds nothing random.
    const Skin skin = Skin::builtInDefault(now);
    Skin later = skin;
    // Changing createdDate alone, and below accentColorHex alone, is enough to break equality.
    later.createdDate = now.addSecs(1);
    QVERIFY(skin == Skin::builtInDefault(now));
    QVERIFY(skin != later);
    Skin otherAccent = skin;
    otherAccent.accentColorHex = "fff";
    QVERIFY(skin != otherAccent);
}

void TestSkinMetadata::folderWithoutMetadataIsNamedFromTheFolder()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The folder name becomes the display name: the hyphen turns into a space, and each word is
    // capitalised with the rest lowered.
    const Skin skin = Skin::fromFolderWithoutMetadata("sleepy-TABBY", now);
    QCOMPARE(skin.name, "Sleepy Tabby");
    // A folder without metadata gets defaults: bundled, mp4, not purchased, a fixed thumbnail
    // name, and file names taken from the statuses.
    QCOMPARE(skin.type, SkinType::Bundled);
    QCOMPARE(skin.animationFormat, AnimationFormat::Mp4);
    QCOMPARE(skin.isPurchased, false);
    QCOMPARE(skin.createdDate, now);
    QCOMPARE(skin.fileName(ClaudeStatus::NeedsInput), "needs_input.mp4");
    QCOMPARE(skin.thumbnailPath, "thumbnail.png");
    QCOMPARE(skin.accentColorHex, std::nullopt);
    // A folder name that is not a UUID gets a fresh random id on each call.
    QVERIFY(!skin.id.isNull());
    QVERIFY(skin.id != Skin::fromFolderWithoutMetadata("sleepy-TABBY", now).id);

    // A folder named by a lower-case UUID takes that UUID as its id, and idText writes it back in
    // upper case.
    const QString idText = "0A1B2C3D-0000-4000-8000-00000000ABCD";
    QCOMPARE(Skin::fromFolderWithoutMetadata(idText.toLower(), now).idText(), idText);
}

void TestSkinMetadata::defaultCatComesFirstThenCodePointOrder()
{
    // Copies of the default skin that differ only in id and name, so the ordering depends on the
    // name alone.
    const auto named = [](const QString &name) {
        Skin skin = Skin::builtInDefault(QDateTime::currentDateTimeUtc());
        skin.id = QUuid::createUuid();
        skin.name = name;
        return skin;
    };
    const Skin firstDefault = named("Default Cat");
    const Skin secondDefault = named("Default Cat");
    // Two "Default Cat" entries in a known input order, mixed with Latin names of both cases and
    // two non-ASCII names.
    QList<Skin> skins{named("b"), firstDefault, named("a"), named("Zed"), secondDefault, named("A"),
                      named("ab"), named(QString::fromUtf8("\xF0\x9F\x90\xB1")), named(QString::fromUtf8("\xEF\xBC\xA1"))};
    SkinOrder::sort(skins);

    QStringList names;
    for (const Skin &skin : skins)
        names << skin.name;
    // The default name comes first, then plain code-point order. Upper case sorts before lower
    // case ("Zed" before "a"), a prefix comes before its extension ("a" before "ab"), and the
    // non-ASCII names come after all the ASCII ones.
    QCOMPARE(names, QStringList({"Default Cat", "Default Cat", "A", "Zed", "a", "ab", "b",
                                 QString::fromUtf8("\xEF\xBC\xA1"), QString::fromUtf8("\xF0\x9F\x90\xB1")}));
    // The two defaults keep their input order, and comesBefore is false both ways, so they tie.
    QCOMPARE(skins.at(0).id, firstDefault.id);
    QCOMPARE(skins.at(1).id, secondDefault.id);
    QVERIFY(!SkinOrder::comesBefore(firstDefault, secondDefault));
    QVERIFY(!SkinOrder::comesBefore(secondDefault, firstDefault));

    // Canonically equivalent names are equal: precomposed and decomposed e-acute.
    QVERIFY(SkinOrder::namesEqual(QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("cafe\xCC\x81")));
    // Since the names are equal, neither is less than the other.
    QVERIFY(!SkinOrder::nameLess(QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("cafe\xCC\x81")));
}

QTEST_GUILESS_MAIN(TestSkinMetadata)
#include "TestSkinMetadata.moc"
