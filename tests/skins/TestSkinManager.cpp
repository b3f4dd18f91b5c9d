/*
 * Exercises the shared skin library through one Qt Test class. Each test writes skin folders
 * holding metadata.json under a temporary resources root and a custom-skins data root. It then
 * builds the library through library() and checks the list, the selection, deletion, state file
 * URLs, animations, settings and QML access. init() wipes both roots and gives each test a fresh
 * Recorded. The library reads its stored selection from that object, and its skinSelected and
 * skinRemoved signals write into it. cleanup() resets the shared instance, so a test must lay out
 * its files before its first library() call, since loading happens during that setup.
 */
#include "SkinFolder.h"
#include "SkinManager.h"
#include "platform/ResourceLocator.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "MediaFixtures.h"
#include "StdoutCapture.h"
#include "TestFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

// Registration functions for the two QML modules, called in initTestCase so that reachableFromQml
// can import Purrview.Skins and Purrview.Status.
void qml_register_types_Purrview_Skins();
void qml_register_types_Purrview_Status();

namespace {
// Folder-name text that the tests expect for the default skin: the built-in fallback skin carries
// it, and several tests write an own skin under it so that fallbacks have files to point at.
const QString defaultCatId = "00000000-0000-0000-0000-000000000001";

// Builds a metadata.json object for one skin; the extension of the four state files follows the
// format, so "lottie" gives idle.json while "gif" gives idle.gif. The type is written as given, so
// tests can pass values that contradict the folder the file sits in.
QJsonObject metadata(const QString &name, const QString &type = "bundled", const QString &format = "mp4")
{
    const QString extension = format == "lottie" ? "json" : format;
    return QJsonObject{
        {"name", name},
        {"createdDate", "2025-01-02T03:04:05Z"},
        {"type", type},
        {"isPurchased", false},
        {"animationFormat", format},
        {"idleVideoPath", "idle." + extension},
        {"workingVideoPath", "working." + extension},
        {"needsInputVideoPath", "needs_input." + extension},
        {"completedVideoPath", "completed." + extension},
        {"thumbnailPath", "thumbnail.png"},
    };
}

// Fresh random UUID in SkinFolder's text form, so the library accepts it as a skin folder name and
// as an id to select or delete.
QString newId()
{
    return SkinFolder::idText(QUuid::createUuid());
}

// What the library reports back. stored is what the collaborator returns as the saved selection,
// and empty means nothing is stored. selectedIds gets one entry per skinSelected signal. removed
// gets one (deleted id, replacement id) pair per skinRemoved signal.
struct Recorded
{
    std::optional<QUuid> stored;
    QList<QUuid> selectedIds;
    QList<std::pair<QUuid, QUuid>> removed;
};
} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class TestSkinManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsOwnSkinsInLibraryOrderThenCustomSkins();
    void initialSelection_data();
    void initialSelection();
    void nextBundledSkinIdWalksTheOwnSkins();
    void nextBundledSkinIdWithoutSkinsGivesTheCurrentSkin();
    void stateFilesAreFoundByType_data();
    void stateFilesAreFoundByType();
    void videoUrlOfAnUnknownSkinIsTheCurrentSkins();
    void selectSkinIsAnnounced();
    void deletingTheCurrentSkinFallsBack();
    void deletingWithoutOwnSkinsFallsBackToTheBuiltInDefault();
    void deleteRefusals_data();
    void deleteRefusals();
    void deletingCustomSkinsWhateverTheirFolderOrFileSays_data();
    void deletingCustomSkinsWhateverTheirFolderOrFileSays();
    void interruptedImportIsSwept();
    void unreadableStateFilesGiveTheDefaultSkins();
    void refusedLottieFilesGiveTheDefaultSkins_data();
    void refusedLottieFilesGiveTheDefaultSkins();
    void lastSelectedMultiCatSkinIdIsStored();
    void importStateIsPublished();
    void reachableFromQml();

private:
    // The shared library, made at the first use in a test with the recorder as its collaborator.
    SkinManager &library();
    // Own skins live in <resources>/Skins/<folder>, and custom skins live directly under the
    // custom root.
    QString bundledFolder(const QString &name) const { return m_resources + "/Skins/" + name; }
    QString customFolder(const QString &name) const { return m_customRoot + "/" + name; }
    // Both overloads write only metadata.json; a test that needs state files to exist writes them
    // itself.
    static void writeSkin(const QString &folder, const QJsonObject &object);
    static void writeSkin(const QString &folder, const QByteArray &json);
    // Skin names in availableSkins order, read through the shared instance rather than m_library
    // so it also works after library() has set it.
    QStringList names() const;

    QString m_resources;
    QString m_customRoot;
    // Held by shared_ptr because library() hands a copy to the lambdas it connects, keeping the
    // object alive for as long as the library holds those lambdas.
    std::shared_ptr<Recorded> m_recorded;
    // Null until library() first runs in a test, and null again after cleanup(); the instance
    // belongs to SkinManager's shared setup, not to this test.
    SkinManager *m_library = nullptr;
};

// Runs once before all tests: it registers the QML modules and points ResourceLocator at a
// resources folder under the home directory. The XDG_DATA_HOME check makes sure the custom root
// lies under the test's environment before init() starts deleting it recursively.
void TestSkinManager::initTestCase()
{
    qml_register_types_Purrview_Skins();
    qml_register_types_Purrview_Status();
    m_resources = QDir::homePath() + "/resources";
    m_customRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Purrview/Skins";
    QVERIFY(m_customRoot.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    ResourceLocator::setResourcesDirectoryOverride(m_resources);
}

// Runs before each test. Both roots are removed so that no skin survives from an earlier test, and
// the own-skin folder is recreated empty, so a test that writes no own skins still has that
// folder.
void TestSkinManager::init()
{
    QDir(m_resources).removeRecursively();
    QDir(m_customRoot).removeRecursively();
    QDir().mkpath(m_resources + "/Skins");
    // A new Recorded for each test; the previous one is referenced only by the lambdas of the
    // library that cleanup() already reset.
    m_recorded = std::make_shared<Recorded>();
}

// Drops the shared library so that the next test's library() call builds and loads a new one from
// whatever is on disk then.
void TestSkinManager::cleanup()
{
    SkinManager::resetShared();
    m_library = nullptr;
}

// Built lazily so each test can write its folders first. setUpShared receives a collaborator built
// from a single lambda that returns the stored selection from Recorded. The signals are connected
// only after setUpShared returns, so a selection made while loading is never recorded, while every
// later selection and removal is.
SkinManager &TestSkinManager::library()
{
    if (m_library)
        return *m_library;
    auto recorded = m_recorded;
    // The lambda captures the shared_ptr copy rather than this, so it reads whichever Recorded
    // belonged to the test that built the library.
    m_library = &SkinManager::setUpShared({[recorded] { return recorded->stored; }});
    connect(m_library, &SkinManager::skinSelected, this, [recorded](const Skin &skin) { recorded->selectedIds.append(skin.id); });
    connect(m_library, &SkinManager::skinRemoved, this,
            [recorded](const QUuid &removed, const QUuid &replacement) { recorded->removed.append({removed, replacement}); });
    return *m_library;
}

void TestSkinManager::writeSkin(const QString &folder, const QJsonObject &object)
{
    writeSkin(folder, QJsonDocument(object).toJson());
}

void TestSkinManager::writeSkin(const QString &folder, const QByteArray &json)
{
    TestFiles::write(folder + "/metadata.json", json);
}

QStringList TestSkinManager::names() const
{
    QStringList result;
    for (const Skin &skin : SkinManager::shared().availableSkins())
        result << skin.name;
    return result;
}

// The expected order puts the default own skin first, then the other own skins by name, with
// uppercase before lowercase ("A" before "a"), then the custom skins. Own folders with broken or
// missing metadata stay in the list under a name made from the folder name, while broken custom
// skins are dropped.
void TestSkinManager::loadsOwnSkinsInLibraryOrderThenCustomSkins()
{
    writeSkin(bundledFolder(newId()), metadata("b"));
    writeSkin(bundledFolder(newId()), metadata("A"));
    writeSkin(bundledFolder(defaultCatId), metadata("Default Cat"));
    writeSkin(bundledFolder(newId()), metadata("a"));
    // An own folder with no metadata.json at all: it is listed as "Cool Cat" and prints no
    // message.
    QDir().mkpath(bundledFolder("cool-cat"));
    // Truncated JSON with no closing brace, reported as an unterminated string.
    writeSkin(bundledFolder("broken-one"), QByteArray("{\"name\": \"Broken\""));
    QJsonObject climbing = metadata("Climber");
    // A state path that climbs out of the folder, rejected as not a plain file name.
    climbing.insert("idleVideoPath", "../../idle.mp4");
    writeSkin(bundledFolder("climbing-one"), climbing);
    // A plain file among the skin folders; it is neither listed nor reported, which keeps the
    // message count at six.
    TestFiles::write(bundledFolder("stray.txt"), "not a folder");

    QJsonObject hostile = metadata("Hostile", "custom");
    hostile.insert("completedVideoPath", "/etc/passwd");
    // Replacing the first hex digit with 1 to 4 gives four distinct custom folder names that are
    // still valid UUID text.
    writeSkin(customFolder("1" + newId().mid(1)), metadata("Mine", "custom", "gif"));
    writeSkin(customFolder("2" + newId().mid(1)), metadata("Paid", "paid", "lottie"));
    writeSkin(customFolder("3" + newId().mid(1)), hostile);
    // Valid JSON that is an array rather than an object.
    writeSkin(customFolder("4" + newId().mid(1)), QByteArray("[]"));
    writeSkin(customFolder("not-a-uuid"), metadata("Misnamed", "custom"));
    // A UUID folder with a state file but no metadata.json is what an interrupted import leaves;
    // loading deletes it and reports its name.
    const QString interrupted = newId();
    TestFiles::write(customFolder(interrupted) + "/idle.gif", "what an import killed midway wrote");

    // Created before library() so that it captures the messages printed while loading.
    StdoutCapture output;
    SkinManager &manager = library();
    QCOMPARE(names(), QStringList({"Default Cat", "A", "Broken One", "Climbing One", "Cool Cat", "a", "b", "Mine", "Paid"}));
    const QStringList lines = output.lines();
    QCOMPARE(lines.size(), 6);
    for (const QString &line : {
             QString("⚠️ Error loading metadata for bundled skin: not valid JSON: unterminated string"),
             QString("⚠️ Error loading metadata for bundled skin: \"idleVideoPath\" is not a plain file name"),
             QString("⚠️ Error loading custom skin metadata: \"completedVideoPath\" is not a plain file name"),
             QString("⚠️ Error loading custom skin metadata: not a JSON object"),
             QString("⚠️ Invalid UUID directory name: not-a-uuid")})
        QVERIFY2(lines.contains(line), qPrintable(line));
    QVERIFY(lines.contains("⚠️ Removed what an interrupted import left: " + interrupted));
    QVERIFY(!QFileInfo::exists(customFolder(interrupted)));
    // Every own-skin error comes before the first custom-skin error, showing that own skins are
    // loaded first.
    QVERIFY(lines.indexOf(QRegularExpression("⚠️ Error loading metadata for bundled skin.*")) < lines.indexOf(QRegularExpression("⚠️ Error loading custom skin.*")));
    QCOMPARE(manager.currentSkin().idText(), defaultCatId);

    // Index 2 is "Broken One": although its metadata failed to parse, it still carries the
    // library's author, the Bundled type and the default idle file name.
    const QList<Skin> &skins = manager.availableSkins();
    QCOMPARE(skins.at(2).author, "Purrview");
    QCOMPARE(skins.at(2).type, SkinType::Bundled);
    QCOMPARE(skins.at(2).idleVideoPath, "idle.mp4");
    QCOMPARE(skins.at(7).animationFormat, AnimationFormat::Gif);
    QCOMPARE(skins.at(8).type, SkinType::Paid);

    // The tester checks the model's structural rules for as long as it lives, which here is until
    // the end of the test.
    QAbstractItemModelTester tester(manager.availableSkinsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    SkinListModel *model = manager.availableSkinsModel();
    QCOMPARE(model->rowCount(), 9);
    const QModelIndex paid = model->index(8);
    QCOMPARE(paid.data(SkinListModel::NameRole).toString(), "Paid");
    QCOMPARE(paid.data(SkinListModel::TypeRole).toString(), "paid");
    QCOMPARE(paid.data(SkinListModel::AnimationFormatRole).toString(), "lottie");
    // SkinRole hands QML the whole Skin, equal to the entry in availableSkins.
    QCOMPARE(paid.data(SkinListModel::SkinRole).value<Skin>(), skins.at(8));
}

// Each row gives own and custom skin names, the name whose id is stored ("" for nothing, "gone"
// for an id found on neither root) and the name expected as current. The rows show the order of
// choice: a stored id that is listed, then an own skin named "Default Cat", then the first listed
// skin, then the built-in default.
void TestSkinManager::initialSelection_data()
{
    QTest::addColumn<QStringList>("bundled");
    QTest::addColumn<QStringList>("custom");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("stored custom skin") << QStringList{"Default Cat", "Tabby"} << QStringList{"Mine"} << "Mine" << "Mine";
    QTest::newRow("stored own skin") << QStringList{"Default Cat", "Tabby"} << QStringList{} << "Tabby" << "Tabby";
    QTest::newRow("unknown stored id") << QStringList{"Tabby", "Default Cat"} << QStringList{"Mine"} << "gone" << "Default Cat";
    QTest::newRow("nothing stored") << QStringList{"Tabby", "Default Cat"} << QStringList{} << "" << "Default Cat";
    QTest::newRow("no Default Cat") << QStringList{"Tabby", "Calico"} << QStringList{"Mine"} << "gone" << "Calico";
    QTest::newRow("a custom Default Cat is not the default") << QStringList{} << QStringList{"Mine", "Default Cat"} << "" << "Mine";
    QTest::newRow("no skins at all") << QStringList{} << QStringList{} << "gone" << "Default Cat";
}

void TestSkinManager::initialSelection()
{
    QFETCH(QStringList, bundled);
    QFETCH(QStringList, custom);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    QHash<QString, QUuid> ids;
    for (const QString &name : bundled) {
        ids[name] = QUuid::createUuid();
        writeSkin(bundledFolder(SkinFolder::idText(ids[name])), metadata(name));
    }
    for (int index = 0; index < custom.size(); ++index) {
        const QString &name = custom.at(index);
        // The leading index puts the custom skins in the order given, so "Mine" comes before a
        // custom "Default Cat" even though the name would sort it later.
        ids[name] = QUuid::fromString(QString::number(index) + newId().mid(1));
        writeSkin(customFolder(SkinFolder::idText(ids[name])), metadata(name, "custom"));
    }
    if (!stored.isEmpty())
        m_recorded->stored = ids.value(stored, QUuid::createUuid());

    const Skin current = library().currentSkin();
    QCOMPARE(current.name, expected);
    // A skin that is not on disk can only be the built-in default, which carries defaultCatId.
    if (ids.contains(expected))
        QCOMPARE(current.id, ids.value(expected));
    else
        QCOMPARE(current.idText(), defaultCatId);
    // Loading picks the initial skin before library() connects skinSelected, so nothing has been
    // recorded.
    QVERIFY(m_recorded->selectedIds.isEmpty());
}

// Successive calls walk the own skins in list order and wrap around, skipping the custom skin.
// Listed as Default Cat, Calico, Tabby, five calls give ids[0], ids[1], ids[2], ids[0], ids[1].
void TestSkinManager::nextBundledSkinIdWalksTheOwnSkins()
{
    QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    writeSkin(bundledFolder(SkinFolder::idText(ids[0])), metadata("Default Cat"));
    writeSkin(bundledFolder(SkinFolder::idText(ids[1])), metadata("Calico"));
    writeSkin(bundledFolder(SkinFolder::idText(ids[2])), metadata("Tabby"));
    writeSkin(customFolder(newId()), metadata("Mine", "custom"));

    SkinManager &manager = library();
    QList<QUuid> given;
    for (int call = 0; call < 5; ++call)
        given << manager.nextBundledSkinId();
    QCOMPARE(given, QList<QUuid>({ids[0], ids[1], ids[2], ids[0], ids[1]}));
}

// With the own-skin folder missing, loading prints the error and nextBundledSkinId keeps returning
// the current skin's id.
void TestSkinManager::nextBundledSkinIdWithoutSkinsGivesTheCurrentSkin()
{
    writeSkin(customFolder(newId()), metadata("Mine", "custom"));
    QDir(m_resources + "/Skins").removeRecursively();
    StdoutCapture output;
    SkinManager &manager = library();
    QCOMPARE(output.lines(), QStringList{"⚠️ Error loading bundled skins: No such file or directory"});
    const QUuid current = manager.currentSkin().id;
    QCOMPARE(manager.nextBundledSkinId(), current);
    QCOMPARE(manager.nextBundledSkinId(), current);

    // The counter did not move: the first own skin that appears is given first.
    const QUuid added = QUuid::createUuid();
    // A copy of the current skin with a new id and the Bundled type, added through appendSkin
    // after loading, is returned by the next call because the walk never moved from its start.
    Skin skin = manager.currentSkin();
    skin.id = added;
    skin.type = SkinType::Bundled;
    manager.appendSkin(skin);
    QCOMPARE(manager.nextBundledSkinId(), added);
}

// place is the root the folder is written under, type is what metadata.json says, and expectedRoot
// is where the library should look. Paid skins live under the custom root, and in both directions
// the folder wins over the type field.
void TestSkinManager::stateFilesAreFoundByType_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expectedRoot");

    QTest::newRow("own mp4") << "bundled" << "bundled" << "mp4" << "bundled";
    QTest::newRow("custom lottie") << "custom" << "custom" << "lottie" << "custom";
    QTest::newRow("custom gif") << "custom" << "custom" << "gif" << "custom";
    QTest::newRow("paid is looked up as custom") << "custom" << "paid" << "gif" << "custom";
    // The folder, not the file, tells what is the application's own.
    QTest::newRow("own folder saying custom") << "bundled" << "custom" << "mp4" << "bundled";
    QTest::newRow("custom folder saying bundled") << "custom" << "bundled" << "lottie" << "custom";
}

void TestSkinManager::stateFilesAreFoundByType()
{
    QFETCH(QString, place);
    QFETCH(QString, type);
    QFETCH(QString, format);
    QFETCH(QString, expectedRoot);

    const QString id = newId();
    writeSkin(place == "bundled" ? bundledFolder(id) : customFolder(id), metadata("Only", type, format));

    SkinManager &manager = library();
    QCOMPARE(manager.currentSkin().idText(), id);
    const QString folder = expectedRoot == "bundled" ? bundledFolder(id) : customFolder(id);
    QCOMPARE(manager.skinDirectory(manager.currentSkin()), folder);
    // A paid skin's typeText is not a root name, so only the other rows compare it; the "own
    // folder saying custom" row shows the type is taken from the folder.
    if (type != "paid")
        QCOMPARE(manager.currentSkin().typeText(), expectedRoot);

    // Lottie state files use .json, and the other formats use their own name as extension,
    // matching metadata().
    const QString extension = format == "lottie" ? "json" : format;
    const QList<std::pair<ClaudeStatus, QString>> states{
        {ClaudeStatus::Idle, "idle"}, {ClaudeStatus::Working, "working"},
        {ClaudeStatus::NeedsInput, "needs_input"}, {ClaudeStatus::Completed, "completed"}};
    for (const auto &[status, stem] : states) {
        const QUrl expected = QUrl::fromLocalFile(folder + "/" + stem + "." + extension);
        QCOMPARE(manager.videoURL(status), expected);
        // Naming the skin's id explicitly gives the same URL as the overload that uses the current
        // skin.
        QCOMPARE(manager.videoURL(status, QUuid::fromString(id)), expected);
    }
}

// A skin id that is not in the list, whether just deleted, never loaded or not parseable, falls
// back to the current skin's files. Here a falsy result from deleteSkin means the deletion
// succeeded.
void TestSkinManager::videoUrlOfAnUnknownSkinIsTheCurrentSkins()
{
    const QString own = newId();
    const QString mine = newId();
    writeSkin(bundledFolder(own), metadata("Default Cat"));
    writeSkin(customFolder(mine), metadata("Mine", "custom", "gif"));

    SkinManager &manager = library();
    const QUrl currentIdle = QUrl::fromLocalFile(bundledFolder(own) + "/idle.mp4");
    QCOMPARE(manager.videoURL(ClaudeStatus::Idle, QUuid::fromString(mine)), QUrl::fromLocalFile(customFolder(mine) + "/idle.gif"));
    QCOMPARE(manager.videoURLForSkin(ClaudeStatus::Idle, mine), QUrl::fromLocalFile(customFolder(mine) + "/idle.gif"));
    QVERIFY(!manager.deleteSkin(*manager.getSkin(QUuid::fromString(mine))));
    QCOMPARE(manager.videoURL(ClaudeStatus::Idle, QUuid::fromString(mine)), currentIdle);
    QCOMPARE(manager.videoURL(ClaudeStatus::Idle, std::nullopt), currentIdle);
    // videoURLForSkin takes the id as text, and text that is not a UUID also gives the current
    // skin's file.
    QCOMPARE(manager.videoURLForSkin(ClaudeStatus::Idle, "not an id"), currentIdle);
}

// Every selectSkin call, including one that repeats the current skin, emits currentSkinChanged and
// skinSelected. An unknown id only prints a message and leaves both signals silent.
void TestSkinManager::selectSkinIsAnnounced()
{
    const QString own = newId();
    const QString mine = newId();
    writeSkin(bundledFolder(own), metadata("Tabby"));
    writeSkin(customFolder(mine), metadata("Secret name", "custom"));

    SkinManager &manager = library();
    QSignalSpy changed(&manager, &SkinManager::currentSkinChanged);
    connect(&manager, &SkinManager::skinSelected, this,
            [&manager](const Skin &skin) { QCOMPARE(manager.currentSkin(), skin); });
    manager.selectSkin(QUuid::fromString(mine));
    // This overload takes the id as folder text.
    manager.selectSkin(own);
    manager.selectSkin(own);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(m_recorded->selectedIds, QList<QUuid>({QUuid::fromString(mine), QUuid::fromString(own), QUuid::fromString(own)}));

    const QUuid unknown = QUuid::createUuid();
    StdoutCapture output;
    manager.selectSkin(unknown);
    QCOMPARE(output.lines(), QStringList{"⚠️ Skin not found: " + SkinFolder::idText(unknown)});
    QCOMPARE(changed.count(), 3);
    QCOMPARE(m_recorded->selectedIds.size(), 3);
}

// Deleting the current custom skin removes its folder together with its files and one model row.
// It then selects the own Default Cat, announces that selection, and reports the pair (deleted,
// replacement).
void TestSkinManager::deletingTheCurrentSkinFallsBack()
{
    const QString tabby = newId();
    const QString mine = newId();
    writeSkin(bundledFolder(tabby), metadata("Tabby"));
    writeSkin(bundledFolder(defaultCatId), metadata("Default Cat"));
    writeSkin(customFolder(mine), metadata("Mine", "custom"));
    TestFiles::write(customFolder(mine) + "/idle.mp4", "clip");
    m_recorded->stored = QUuid::fromString(mine);

    SkinManager &manager = library();
    QCOMPARE(manager.currentSkin().idText(), mine);
    QSignalSpy removed(manager.availableSkinsModel(), &QAbstractItemModel::rowsRemoved);

    // The text overload returns an empty string on success.
    QCOMPARE(manager.deleteSkin(mine), QString());
    QVERIFY(!QFileInfo::exists(customFolder(mine)));
    QCOMPARE(names(), QStringList({"Default Cat", "Tabby"}));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(manager.currentSkin().idText(), defaultCatId);
    QCOMPARE(m_recorded->selectedIds, QList<QUuid>{QUuid::fromString(defaultCatId)});
    const std::pair removal{QUuid::fromString(mine), QUuid::fromString(defaultCatId)};
    QCOMPARE(m_recorded->removed, (QList<std::pair<QUuid, QUuid>>{removal}));
}

// When the last skin is deleted and no own skin exists, the list is empty and the current skin
// becomes the built-in one with defaultCatId, the name Default Cat and the Bundled type.
void TestSkinManager::deletingWithoutOwnSkinsFallsBackToTheBuiltInDefault()
{
    const QString mine = newId();
    writeSkin(customFolder(mine), metadata("Mine", "custom"));

    SkinManager &manager = library();
    QCOMPARE(manager.currentSkin().idText(), mine);
    QVERIFY(!manager.deleteSkin(manager.currentSkin()));
    QCOMPARE(manager.availableSkins().size(), 0);
    QCOMPARE(manager.currentSkin().idText(), defaultCatId);
    QCOMPARE(manager.currentSkin().name, "Default Cat");
    QCOMPARE(manager.currentSkin().type, SkinType::Bundled);
}

// Own and paid skins get the same refusal, while a skin absent from the list gets a different code
// and text; the rows give domain, code and description as expected.
void TestSkinManager::deleteRefusals_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("description");

    QTest::newRow("own skin") << "bundled" << "SkinManager" << 3 << "Cannot delete bundled skins";
    QTest::newRow("paid skin") << "paid" << "SkinManager" << 3 << "Cannot delete bundled skins";
    QTest::newRow("not in the list") << "unknown" << "SkinManager" << 2 << "Skin not found";
}

void TestSkinManager::deleteRefusals()
{
    QFETCH(QString, which);
    QFETCH(QString, domain);
    QFETCH(int, code);
    QFETCH(QString, description);

    const QString own = newId();
    const QString paid = newId();
    const QString vanished = newId();
    writeSkin(bundledFolder(own), metadata("Default Cat"));
    writeSkin(customFolder(paid), metadata("Paid", "paid"));
    writeSkin(customFolder(vanished), metadata("Vanished", "custom"));
    // The stored, current skin has its folder removed after loading, showing that a refusal leaves
    // even such a selection alone.
    m_recorded->stored = QUuid::fromString(vanished);

    SkinManager &manager = library();
    QVERIFY(QDir(customFolder(vanished)).removeRecursively());
    const QStringList before = names();
    const QHash<QString, QString> ids{{"bundled", own}, {"paid", paid}, {"vanished", vanished}};
    // "unknown" is not a key in ids, so no skin is found; the test instead copies the first listed
    // skin with a fresh id and the Custom type, giving a deletable type but an id the list lacks.
    Skin skin = manager.getSkin(QUuid::fromString(ids.value(which))).value_or(Skin());
    if (which == "unknown") {
        skin = manager.availableSkins().first();
        skin.id = QUuid::createUuid();
        skin.type = SkinType::Custom;
    }

    const auto failure = manager.deleteSkin(skin);
    QVERIFY(failure);
    QCOMPARE(failure->domain, domain);
    QCOMPARE(failure->code, code);
    QCOMPARE(failure->description, description);
    // A refusal leaves the list, the current skin and both metadata files unchanged.
    QCOMPARE(names(), before);
    QCOMPARE(manager.currentSkin().idText(), vanished);
    QVERIFY(QFileInfo::exists(bundledFolder(own) + "/metadata.json"));
    QVERIFY(QFileInfo::exists(customFolder(paid) + "/metadata.json"));
}

// Deleting a custom skin succeeds both when its folder was already removed behind the library's
// back and when its metadata claims the Bundled type.
void TestSkinManager::deletingCustomSkinsWhateverTheirFolderOrFileSays_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("folderGone");
    QTest::newRow("folder already gone") << "custom" << true;
    QTest::newRow("metadata saying bundled") << "bundled" << false;
}

void TestSkinManager::deletingCustomSkinsWhateverTheirFolderOrFileSays()
{
    QFETCH(QString, type);
    QFETCH(bool, folderGone);
    const QString mine = newId();
    writeSkin(bundledFolder(defaultCatId), metadata("Default Cat"));
    writeSkin(customFolder(mine), metadata("Mine", type));
    m_recorded->stored = QUuid::fromString(mine);
    SkinManager &manager = library();
    // The custom folder makes the skin Custom even when its metadata says bundled.
    QCOMPARE(manager.currentSkin().type, SkinType::Custom);
    if (folderGone)
        QVERIFY(QDir(customFolder(mine)).removeRecursively());

    QCOMPARE(manager.deleteSkin(mine), QString());
    QCOMPARE(names(), QStringList{"Default Cat"});
    QCOMPARE(manager.currentSkin().idText(), defaultCatId);
    QVERIFY(!QFileInfo::exists(customFolder(mine)));
}

// An import killed midway leaves its skin folder without metadata.json (written last) and its
// temporary compressed copy; the next start removes both, and nothing else.
void TestSkinManager::interruptedImportIsSwept()
{
    const QString interrupted = newId();
    const QString complete = newId();
    TestFiles::write(customFolder(interrupted) + "/working.mp4", "half an import");
    writeSkin(customFolder(complete), metadata("Mine", "custom"));
    const QString elsewhere = QDir::homePath() + "/elsewhere";
    TestFiles::write(elsewhere + "/keep.txt", "not ours");
    // A symlink named like a skin folder points outside the root and has no metadata.json; the
    // sweep must not delete what lies behind it.
    QVERIFY(QFile::link(elsewhere, customFolder(newId())));
    const QDir temporary(QDir::tempPath());
    // Only temporary copies named compressed-<UUID> count as import leftovers; "holiday" is not a
    // UUID, so that file stays.
    const QString copy = temporary.filePath("compressed-" + newId() + ".mp4");
    const QString notOurs = temporary.filePath("compressed-holiday.mp4");
    TestFiles::write(copy, "compressed");
    TestFiles::write(notOurs, "the user's");

    StdoutCapture output;
    library();
    QVERIFY(!QFileInfo::exists(customFolder(interrupted)));
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(customFolder(complete) + "/metadata.json"));
    QVERIFY(QFileInfo::exists(elsewhere + "/keep.txt"));
    QVERIFY(QFileInfo::exists(notOurs));
    // Only the real interrupted folder is reported, not the link.
    QCOMPARE(output.lines().filter("interrupted import"), QStringList{"⚠️ Removed what an interrupted import left: " + interrupted});
    // The system temporary directory is not wiped by init(), so the test removes this file itself.
    QFile::remove(notOurs);
}

// A skin whose files cannot be read (its folder removed while the program runs) shows the
// default skin's animation, file and format together, said once.
void TestSkinManager::unreadableStateFilesGiveTheDefaultSkins()
{
    const QString mine = newId();
    writeSkin(bundledFolder(defaultCatId), metadata("Default Cat"));
    writeSkin(customFolder(mine), metadata("Mine", "custom", "lottie"));
    TestFiles::write(customFolder(mine) + "/working.json", MediaFixtures::lottie(10, 10));
    m_recorded->stored = QUuid::fromString(mine);
    SkinManager &manager = library();
    // Created after loading so that it counts only the messages printed by stateAnimation.
    StdoutCapture output;

    // working.json exists and is a playable Lottie, so it is shown; idle.json was never written,
    // so Idle falls back to the default skin's mp4 idle file.
    QCOMPARE(manager.stateAnimation(ClaudeStatus::Working),
             (StateAnimation{"lottie", QUrl::fromLocalFile(customFolder(mine) + "/working.json")}));
    const StateAnimation fallback{"mp4", QUrl::fromLocalFile(bundledFolder(defaultCatId) + "/idle.mp4")};
    QCOMPARE(manager.stateAnimation(ClaudeStatus::Idle), fallback);
    QVERIFY(QDir(customFolder(mine)).removeRecursively());
    QCOMPARE(manager.stateAnimation(ClaudeStatus::Idle), fallback);
    // Two failed Idle lookups, before and after the folder is removed, print the "cannot be read"
    // message only once.
    QCOMPARE(output.lines().filter("cannot be read").size(), 1);
    // The default skin itself is shown as it is, readable or not.
    QCOMPARE(manager.stateAnimation(*manager.getSkin(Skin::defaultSkinId), ClaudeStatus::Idle), fallback);
}

// Each row is an idle.json that the player would refuse, together with the reason that appears in
// the printed message.
void TestSkinManager::refusedLottieFilesGiveTheDefaultSkins_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");

    const QByteArray playable = MediaFixtures::lottieShape(10, 10);
    // Only the end frame is raised, which takes the frame count past the 36000 limit.
    QTest::newRow("billion frames of 1 x 1")
        << MediaFixtures::lottie(1, 1).replace("\"op\":30", "\"op\":1800000000")
        << "The animation has more than 36000 frames";
    // A repeater item spliced into the shape list of a playable document, with a count of 100000,
    // takes the shapes drawn in one frame past the 10000 limit.
    const QByteArray repeater = R"({"ty":"rp","c":{"a":0,"k":100000},"o":{"a":0,"k":0},"m":1,"tr":{"ty":"tr",)"
                                R"("p":{"a":0,"k":[1,1]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)"
                                R"("r":{"a":0,"k":0},"so":{"a":0,"k":100},"eo":{"a":0,"k":100}}})";
    QTest::newRow("repeater of 100000") << QByteArray(playable).replace("\"r\":1}]", "\"r\":1}," + repeater + "]")
                                        << "The animation draws more than 10000 shapes in one frame";
    QTest::newRow("no frame rate") << QByteArray(playable).replace("\"fr\":30", "\"fr\":0")
                                   << "The animation has no frame rate";
    QTest::newRow("no JSON object") << QByteArray("[1, 2, 3]") << "The file is not a JSON object";
    // An image asset that points at an absolute path outside the skin folder.
    QTest::newRow("picture from outside its folder") << MediaFixtures::lottieWithImage("/etc/", "hostname")
                                                     << "Image \"/etc/hostname\" is neither embedded nor a file beside the animation";
}

// A Lottie file placed by hand that the player would refuse shows the default cat instead of an
// empty card; the file is read once per version, not at every state change.
void TestSkinManager::refusedLottieFilesGiveTheDefaultSkins()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);

    const QString mine = newId();
    writeSkin(bundledFolder(defaultCatId), metadata("Default Cat"));
    writeSkin(customFolder(mine), metadata("Mine", "custom", "lottie"));
    const QString idle = customFolder(mine) + "/idle.json";
    TestFiles::write(idle, document);
    TestFiles::write(customFolder(mine) + "/working.json", MediaFixtures::lottie(10, 10));
    m_recorded->stored = QUuid::fromString(mine);
    SkinManager &manager = library();
    // Created after loading so that only messages from stateAnimation are counted.
    StdoutCapture output;

    const StateAnimation fallback{"mp4", QUrl::fromLocalFile(bundledFolder(defaultCatId) + "/idle.mp4")};
    const StateAnimation own{"lottie", QUrl::fromLocalFile(idle)};
    QCOMPARE(manager.stateAnimation(ClaudeStatus::Idle), fallback);
    QCOMPARE(manager.stateAnimation(ClaudeStatus::Working),
             (StateAnimation{"lottie", QUrl::fromLocalFile(customFolder(mine) + "/working.json")}));
    // The overload that takes an explicit skin gives the same fallback as the current-skin
    // overload.
    QCOMPARE(manager.stateAnimation(*manager.getSkin(QUuid::fromString(mine)), ClaudeStatus::Idle), fallback);
    // Said once, however often the state is shown.
    QCOMPARE(output.lines(), QStringList{"⚠️ Cannot play Lottie animation idle.json of skin \"Mine\": " + reason
                                         + "; showing \"Default Cat\""});

    // A file saved again is read again.
    struct stat before {};
    // The modification time is moved one second on while the content stays the same; that counts
    // as a new version, so the file is read again and the message printed a second time.
    QCOMPARE(::stat(QFile::encodeName(idle).constData(), &before), 0);
    // The access time is kept as it was, and only the modification time advances.
    const timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(idle).constData(), later, 0), 0);
    QCOMPARE(manager.stateAnimation(ClaudeStatus::Idle), fallback);
    QCOMPARE(output.lines().size(), 2);
    // A file mended by hand is played again.
    TestFiles::write(idle, MediaFixtures::lottie(10, 10));
    // The playable content is shown again, and no new message is printed.
    QCOMPARE(manager.stateAnimation(ClaudeStatus::Idle), own);
    QCOMPARE(output.lines().size(), 2);
}

// Setting an id writes its folder-text form under lastSelectedMultiCatSkinId in the user's INI
// settings, and nullopt removes the key. The XDG_CONFIG_HOME check keeps that file inside the
// test's environment.
void TestSkinManager::lastSelectedMultiCatSkinIdIsStored()
{
    const QUuid id = QUuid::createUuid();
    SkinManager &manager = library();
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Purrview", "Purrview");
    QVERIFY(settings.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));

    manager.setLastSelectedMultiCatSkinId(id);
    // sync() writes out and rereads the settings file, so this QSettings sees what the library
    // wrote.
    settings.sync();
    QCOMPARE(settings.value("lastSelectedMultiCatSkinId").toString(), SkinFolder::idText(id));
    manager.setLastSelectedMultiCatSkinId(std::nullopt);
    settings.sync();
    QVERIFY(!settings.contains("lastSelectedMultiCatSkinId"));
}

// A fresh library is not loading and has no import progress, so the QVariant form is invalid. Each
// setter call emits its signal, even one that repeats the same value, which is why two identical
// calls count 2.
void TestSkinManager::importStateIsPublished()
{
    SkinManager &manager = library();
    QCOMPARE(manager.isLoading(), false);
    QCOMPARE(manager.importProgress(), std::nullopt);
    QVERIFY(!manager.importProgressValue().isValid());

    QSignalSpy loading(&manager, &SkinManager::isLoadingChanged);
    QSignalSpy progress(&manager, &SkinManager::importProgressChanged);
    manager.setIsLoading(true);
    manager.setIsLoading(true);
    const ImportProgress first{1, 4, "Processing", 0, 1};
    manager.setImportProgress(first);
    manager.setImportProgress(first);
    QCOMPARE(loading.count(), 2);
    QCOMPARE(progress.count(), 2);
    QCOMPARE(manager.importProgressValue().value<ImportProgress>(), first);

    QSignalSpy inserted(manager.availableSkinsModel(), &QAbstractItemModel::rowsInserted);
    // A skin appended after loading emits one rowsInserted and ends up last in availableSkins.
    Skin skin = Skin::builtInDefault(QDateTime::currentDateTimeUtc());
    skin.id = QUuid::createUuid();
    skin.type = SkinType::Custom;
    manager.appendSkin(skin);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(manager.availableSkins().last(), skin);
}

// Builds an inline QML component that imports both registered modules and reads SkinManager, its
// current skin, its model count and its loading flag by name, checking that each matches the C++
// side.
void TestSkinManager::reachableFromQml()
{
    writeSkin(bundledFolder(defaultCatId), metadata("Default Cat"));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Purrview.Skins
        import Purrview.Status
        QtObject {
            property url needsInput: SkinManager.videoURL(ClaudeStatus.NeedsInput)
            property url working: SkinManager.videoURLForSkin(ClaudeStatus.Working, SkinManager.currentSkin.id)
            property string folder: SkinManager.skinDirectory(SkinManager.currentSkin)
            property string name: SkinManager.currentSkin.name
            property string id: SkinManager.currentSkin.id
            property int count: SkinManager.availableSkins.count
            property bool loading: SkinManager.isLoading
            property color accent: HexColor.fromHex("#E8743B")
        }
    )", QUrl());
    // The unique_ptr owns the created object; it is null when creation fails, and errorString then
    // says why.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("name").toString(), "Default Cat");
    QCOMPARE(object->property("id").toString(), defaultCatId);
    QCOMPARE(object->property("count").toInt(), 1);
    QCOMPARE(object->property("loading").toBool(), false);
    // HexColor.fromHex must give the same colour as these RGB components.
    QCOMPARE(object->property("accent").value<QColor>(), QColor(232, 116, 59));
    QCOMPARE(object->property("needsInput").toUrl(), QUrl::fromLocalFile(bundledFolder(defaultCatId) + "/needs_input.mp4"));
    QCOMPARE(object->property("working").toUrl(), QUrl::fromLocalFile(bundledFolder(defaultCatId) + "/working.mp4"));
    QCOMPARE(object->property("folder").toString(), bundledFolder(defaultCatId));
}

// QTEST_MAIN supplies main() and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSkinManager)
#include "TestSkinManager.moc"
