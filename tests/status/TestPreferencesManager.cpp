/*
 * Tests for the shared preferences object, run against a cleared settings store and a fresh pair
 * of shared instances. Each test writes values through setters or straight into the store, then
 * calls reload() to build a new instance and checks what it reads back. The tests cover defaults,
 * values stored as the wrong kind, clamping of size and opacity, signals on every set, removal of
 * optional keys, the login entry file and access from QML. The store is a single shared object, so
 * init() clears it and resets both singletons before every test.
 */
#include "AnalyticsManager.h"
#include "LoopbackHttpServer.h"
#include "PreferencesManager.h"
#include "SettingsStore.h"
#include "StdoutCapture.h"
#include "platform/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cmath>
#include <memory>

// Links the statically built QML plugin so the view test can import the module. The metatype
// declaration below lets std::optional<QPointF> be used as a data column.
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_DECLARE_METATYPE(std::optional<QPointF>)

namespace {
} // namespace

// Each private slot is run by QTest as one test, with init() before it and cleanup() after it; a
// slot ending in _data supplies the rows for the slot of the same name.
class TestPreferencesManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void defaultsFromEmptyStore();
    void storedValuesLoad();
    void valueOfAnotherKind_data();
    void valueOfAnotherKind();
    void storedValuesAreKeptDrawable_data();
    void storedValuesAreKeptDrawable();
    void farOffPositionIsNoPlace_data();
    void farOffPositionIsNoPlace();
    void everySetIsAnnouncedAndSaved();
    void optionalSettingsRemovedWhenNone();
    void unknownLayoutTextKeptUntilNextSet();
    void showOverlayIsNeverSaved();
    void layoutModeSaver();
    void windowSizeSaver();
    void compactModeIsAnnouncedOnEverySet();
    void launchAtLoginRegistersOnEverySet();
    void launchAtLoginFailureKeepsValue();
    void windowPosition();
    void viewsBindToTheSharedInstances();

private:
    // Discards the shared preferences without touching the store, so the next instance reads only
    // what was persisted, much as a new app start would.
    PreferencesManager &reload();

    // Owned for a single test: created in init() and destroyed in cleanup().
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void TestPreferencesManager::init()
{
    // The store is cleared before the singletons are reset, so an instance built afterwards loads
    // from an empty store rather than from the previous test's values.
    settingsStore()->clear();
    PreferencesManager::resetShared();
    AnalyticsManager::resetShared();
    m_server = std::make_unique<LoopbackHttpServer>();
    // Applied after the reset, so the base URL is set on the analytics instance that the test will
    // actually use.
    AnalyticsManager::shared().setBaseUrl(m_server->baseUrl());
}

void TestPreferencesManager::cleanup()
{
    // Both singletons are reset before the server is destroyed, which is the reverse of the order
    // in init().
    PreferencesManager::resetShared();
    AnalyticsManager::resetShared();
    m_server.reset();
}

PreferencesManager &TestPreferencesManager::reload()
{
    PreferencesManager::resetShared();
    return PreferencesManager::shared();
}

void TestPreferencesManager::defaultsFromEmptyStore()
{
    // Asking for the instance on an empty store must give every default and must write nothing, as
    // the last two checks show.
    const PreferencesManager &preferences = PreferencesManager::shared();
    QCOMPARE(preferences.windowOpacity(), 1.0);
    QCOMPARE(preferences.windowSize(), 200.0);
    QCOMPARE(preferences.showOverlay(), true);
    QCOMPARE(preferences.launchAtLogin(), false);
    QCOMPARE(preferences.celebrationDuration(), 5.0);
    QCOMPARE(preferences.isCompactMode(), false);
    QCOMPARE(preferences.selectedSkinID(), std::nullopt);
    QCOMPARE(preferences.layoutMode(), LayoutMode::HorizontalBar);
    QCOMPARE(preferences.multiInstanceEnabled(), true);
    QCOMPARE(preferences.staleSessionTimeout(), 1800.0);
    QCOMPARE(preferences.snappedEdge(), std::nullopt);
    QCOMPARE(preferences.feedbackLastPromptDate(), std::nullopt);
    QCOMPARE(preferences.feedbackRatingGiven(), std::nullopt);
    QCOMPARE(preferences.feedbackDontAskAgain(), false);
    QCOMPARE(preferences.savedWindowPosition(), std::nullopt);
    // Reading the defaults adds no keys to the store.
    QVERIFY(settingsStore()->allKeys().isEmpty());
    // Having launch at login off by default must not create the login entry file.
    QVERIFY(!QFile::exists(LoginItem::entryPath()));
}

void TestPreferencesManager::storedValuesLoad()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    // The UUID is random and the date is three days back, so a match after reload can only come
    // from the stored value.
    const QUuid skin = QUuid::createUuid();
    const QDateTime prompted = QDateTime::currentDateTime().addDays(-3);
    preferences.setWindowOpacity(0.5);
    preferences.setWindowSize(300);
    // Zero is a valid duration: it comes back as 0.0 and is not replaced by the default of 5.
    preferences.setCelebrationDuration(0);
    preferences.setIsCompactMode(true);
    preferences.setSelectedSkinID(skin);
    preferences.setLayoutMode(LayoutMode::List);
    preferences.setMultiInstanceEnabled(false);
    preferences.setStaleSessionTimeout(600);
    preferences.setSnappedEdge(SnapEdge::Left);
    preferences.setFeedbackLastPromptDate(prompted);
    preferences.setFeedbackRatingGiven(4);
    preferences.setFeedbackDontAskAgain(true);
    // Flushes the store so the reload below reads persisted data.
    settingsStore()->sync();
    // Skin IDs are stored in upper case and without braces.
    QCOMPARE(settingsStore()->value("selectedSkinID").toString(), skin.toString(QUuid::WithoutBraces).toUpper());

    const PreferencesManager &loaded = reload();
    QCOMPARE(loaded.windowOpacity(), 0.5);
    QCOMPARE(loaded.windowSize(), 300.0);
    QCOMPARE(loaded.celebrationDuration(), 0.0);
    QCOMPARE(loaded.isCompactMode(), true);
    QCOMPARE(loaded.selectedSkinID(), skin);
    QCOMPARE(loaded.layoutMode(), LayoutMode::List);
    QCOMPARE(loaded.multiInstanceEnabled(), false);
    QCOMPARE(loaded.staleSessionTimeout(), 600.0);
    QCOMPARE(loaded.snappedEdge(), SnapEdge::Left);
    QCOMPARE(loaded.feedbackLastPromptDate(), prompted);
    QCOMPARE(loaded.feedbackRatingGiven(), 4);
    QCOMPARE(loaded.feedbackDontAskAgain(), true);
}

// An INI file gives back plain values as text: text that spells the kind counts, anything
// else falls back to the default.
void TestPreferencesManager::valueOfAnotherKind_data()
{
    // key is both the store key and the property name. stored is the raw value put in the store,
    // and loaded is the expected property value, where an invalid QVariant means none.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("loaded");

    QTest::newRow("number as text") << "windowSize" << QVariant("300") << QVariant(300.0);
    QTest::newRow("number as a word") << "windowSize" << QVariant("big") << QVariant(200.0);
    // The default opacity is also 1.0, so this row only shows that a Bool does not break loading.
    QTest::newRow("number as a Bool") << "windowOpacity" << QVariant(true) << QVariant(1.0);
    QTest::newRow("number not finite") << "celebrationDuration" << QVariant("inf") << QVariant(5.0);
    QTest::newRow("number as a list") << "staleSessionTimeout" << QVariant(QStringList{"1", "2"})
                                      << QVariant(1800.0);
    QTest::newRow("Bool as text") << "launchAtLogin" << QVariant("true") << QVariant(true);
    // A stored 0 would mean false if numbers counted; the expected true is the default, so numbers
    // are not accepted as Bools.
    QTest::newRow("Bool as a number") << "multiInstanceEnabled" << QVariant(0) << QVariant(true);
    QTest::newRow("Bool as another word") << "isCompactMode" << QVariant("yes") << QVariant(false);
    QTest::newRow("rating as text") << "feedbackRatingGiven" << QVariant("3") << QVariant(3);
    // Only whole numbers count as a rating, so 2.5 gives none rather than 2.
    QTest::newRow("rating with a fraction") << "feedbackRatingGiven" << QVariant(2.5) << QVariant();
    QTest::newRow("rating as a word") << "feedbackRatingGiven" << QVariant("five") << QVariant();
    QTest::newRow("date as text") << "feedbackLastPromptDate" << QVariant("2026-01-01") << QVariant();
    QTest::newRow("skin id not a UUID") << "selectedSkinID" << QVariant("Default Cat") << QVariant();
    // Only the upper-case, brace-less form written by the setter is accepted; braces give none.
    QTest::newRow("skin id in braces") << "selectedSkinID"
                                       << QVariant("{6F1C0A4E-2B7D-4C55-9E1B-0A6D3C2B1F00}") << QVariant();
    QTest::newRow("skin id as a number") << "selectedSkinID" << QVariant(7) << QVariant();
    // Layouts are stored as camel-case raw values such as "horizontalBar", so the capitalised enum
    // name does not match and the default is used.
    QTest::newRow("layout not a raw value") << "layoutMode" << QVariant("HorizontalBar")
                                            << QVariant::fromValue(LayoutMode::HorizontalBar);
    QTest::newRow("layout as a number") << "layoutMode" << QVariant(2) << QVariant::fromValue(LayoutMode::HorizontalBar);
    QTest::newRow("edge not a raw value") << "snappedEdge" << QVariant("middle") << QVariant();
}

void TestPreferencesManager::valueOfAnotherKind()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, loaded);

    settingsStore()->setValue(key, stored);
    const PreferencesManager &preferences = reload();
    const QVariant value = preferences.property(key.toUtf8().constData());
    // Doubles are compared as numbers and layouts as enum values. Every other kind, including an
    // invalid QVariant meaning none, is compared as a whole QVariant.
    if (loaded.typeId() == QMetaType::Double)
        QCOMPARE(value.toDouble(), loaded.toDouble());
    else if (loaded.metaType() == QMetaType::fromType<LayoutMode>())
        QCOMPARE(value.value<LayoutMode>(), loaded.value<LayoutMode>());
    else
        QCOMPARE(value, loaded);
    // Loading never rewrites what it could not read.
    QCOMPARE(settingsStore()->value(key), stored);
}

void TestPreferencesManager::storedValuesAreKeptDrawable_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("loaded");

    // Expected sizes are snapped to the nearest step between 150 and 400. For example, 260 becomes
    // 300, while 250, midway between 200 and 300, goes down to 200.
    QTest::newRow("size far too large") << "windowSize" << QVariant(32000.0) << 400.0;
    QTest::newRow("size zero") << "windowSize" << QVariant(0.0) << 150.0;
    QTest::newRow("size negative") << "windowSize" << QVariant(-200.0) << 150.0;
    QTest::newRow("size between steps") << "windowSize" << QVariant(260.0) << 300.0;
    QTest::newRow("size halfway") << "windowSize" << QVariant(250.0) << 200.0;
    QTest::newRow("size of an older step") << "windowSize" << QVariant(100.0) << 150.0;
    QTest::newRow("size as text, too large") << "windowSize" << QVariant("1e9") << 400.0;
    // A size that is not a number gives the default of 200, not a clamped value.
    QTest::newRow("size not a number") << "windowSize" << QVariant("nan") << 200.0;
    QTest::newRow("size a step") << "windowSize" << QVariant(300.0) << 300.0;
    // Opacity is clamped to the range 0.2 to 1; NaN falls back to the default of 1.0.
    QTest::newRow("opacity zero") << "windowOpacity" << QVariant(0.0) << 0.2;
    QTest::newRow("opacity negative") << "windowOpacity" << QVariant(-1.0) << 0.2;
    QTest::newRow("opacity above one") << "windowOpacity" << QVariant(40.0) << 1.0;
    QTest::newRow("opacity not a number") << "windowOpacity" << QVariant("nan") << 1.0;
    QTest::newRow("opacity faint") << "windowOpacity" << QVariant(0.5) << 0.5;
}

// Whatever a settings file holds, the cat is drawn at a size the size buttons can set and can be
// seen: a stored opacity of 0 gave an invisible cat, a size of 32000 a crash at every start.
void TestPreferencesManager::storedValuesAreKeptDrawable()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(double, loaded);

    settingsStore()->setValue(key, stored);
    PreferencesManager &preferences = reload();
    // The published value is corrected, but the row in the store is left exactly as it was found.
    QCOMPARE(preferences.property(key.toUtf8().constData()).toDouble(), loaded);
    QCOMPARE(settingsStore()->value(key), stored);

    // Setting the stored value again (as a binding might) publishes and saves the drawable one.
    preferences.setProperty(key.toUtf8().constData(), stored.toDouble());
    QCOMPARE(preferences.property(key.toUtf8().constData()).toDouble(), loaded);
    if (std::isfinite(stored.toDouble()))
        QCOMPARE(settingsStore()->value(key).toDouble(), loaded);
}

void TestPreferencesManager::farOffPositionIsNoPlace_data()
{
    QTest::addColumn<QVariant>("x");
    QTest::addColumn<QVariant>("y");
    // This column needs the metatype declared at the top of the file.
    QTest::addColumn<std::optional<QPointF>>("position");
    QTest::newRow("on a screen") << QVariant(300.0) << QVariant(200.0) << std::optional(QPointF(300, 200));
    // A negative x is kept, so a position off to the left of the first screen still counts as a
    // place.
    QTest::newRow("left of the first screen") << QVariant(-1500.0) << QVariant(200.0) << std::optional(QPointF(-1500, 200));
    // Coordinates far outside any plausible desktop, and NaN, make the saved position none.
    QTest::newRow("beyond any screen") << QVariant(3e9) << QVariant(200.0) << std::optional<QPointF>();
    QTest::newRow("far above") << QVariant(10.0) << QVariant(-1e300) << std::optional<QPointF>();
    QTest::newRow("not a number") << QVariant("nan") << QVariant(200.0) << std::optional<QPointF>();
}

void TestPreferencesManager::farOffPositionIsNoPlace()
{
    QFETCH(QVariant, x);
    QFETCH(QVariant, y);
    QFETCH(std::optional<QPointF>, position);
    // Both coordinates are written, since a position needs the pair.
    settingsStore()->setValue("windowPositionX", x);
    settingsStore()->setValue("windowPositionY", y);
    QCOMPARE(reload().savedWindowPosition(), position);
}

void TestPreferencesManager::everySetIsAnnouncedAndSaved()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    QSignalSpy opacity(&preferences, &PreferencesManager::windowOpacityChanged);
    QSignalSpy dontAsk(&preferences, &PreferencesManager::feedbackDontAskAgainChanged);

    // Both values equal their defaults, yet each set still emits its signal once and writes its
    // key.
    preferences.setWindowOpacity(1.0);
    preferences.setFeedbackDontAskAgain(false);

    QCOMPARE(opacity.count(), 1);
    QCOMPARE(dontAsk.count(), 1);
    QVERIFY(settingsStore()->contains("windowOpacity"));
    QVERIFY(settingsStore()->contains("feedbackDontAskAgain"));
}

void TestPreferencesManager::optionalSettingsRemovedWhenNone()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    preferences.setSelectedSkinID(QUuid::createUuid());
    preferences.setSnappedEdge(SnapEdge::Top);
    preferences.setFeedbackLastPromptDate(QDateTime::currentDateTime());
    preferences.setFeedbackRatingGiven(5);
    // Each optional setting is written as its own key, and nothing else is added.
    QCOMPARE(settingsStore()->allKeys().size(), 4);

    preferences.setSelectedSkinID(std::nullopt);
    preferences.setSnappedEdge(std::nullopt);
    preferences.setFeedbackLastPromptDate(std::nullopt);
    // Through QML, none is undefined.
    QVERIFY(preferences.setProperty("feedbackRatingGiven", QVariant()));

    // Setting none removes the keys; it does not store an empty value.
    QVERIFY(settingsStore()->allKeys().isEmpty());
    const PreferencesManager &loaded = reload();
    QCOMPARE(loaded.selectedSkinID(), std::nullopt);
    QCOMPARE(loaded.snappedEdge(), std::nullopt);
    QCOMPARE(loaded.feedbackLastPromptDate(), std::nullopt);
    QCOMPARE(loaded.feedbackRatingGiven(), std::nullopt);
}

void TestPreferencesManager::unknownLayoutTextKeptUntilNextSet()
{
    // An unknown layout text loads as the default but stays in the store untouched.
    settingsStore()->setValue("layoutMode", "grid");
    PreferencesManager &preferences = reload();
    QCOMPARE(preferences.layoutMode(), LayoutMode::HorizontalBar);
    QCOMPARE(settingsStore()->value("layoutMode").toString(), "grid");

    // Setting the same layout as the loaded default still rewrites the key, now with the raw value
    // "horizontalBar".
    preferences.setLayoutMode(LayoutMode::HorizontalBar);
    QCOMPARE(settingsStore()->value("layoutMode").toString(), "horizontalBar");
}

void TestPreferencesManager::showOverlayIsNeverSaved()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    QSignalSpy changed(&preferences, &PreferencesManager::showOverlayChanged);
    // The overlay flag is announced but not saved, so a reload goes back to true.
    preferences.setShowOverlay(false);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!settingsStore()->contains("showOverlay"));
    QCOMPARE(reload().showOverlay(), true);

    // A value already in the store is still read, as the reload below shows.
    settingsStore()->setValue("showOverlay", false);
    QCOMPARE(reload().showOverlay(), false);
}

void TestPreferencesManager::layoutModeSaver()
{
    // The stored raw value "verticalStack" loads as VerticalStack, so the next set repeats the
    // current layout.
    settingsStore()->setValue("layoutMode", "verticalStack");
    PreferencesManager &preferences = reload();
    QSignalSpy changed(&preferences, &PreferencesManager::layoutModeChanged);
    QSignalSpy switched(&preferences, &PreferencesManager::layoutModeSwitched);

    // layoutModeChanged fires on every set. layoutModeSwitched fires only when the layout really
    // changes, and carries the old layout, then the new one.
    preferences.setLayoutMode(LayoutMode::VerticalStack);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(switched.count(), 0);

    preferences.setLayoutMode(LayoutMode::List);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(settingsStore()->value("layoutMode").toString(), "list");
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.at(0).at(0).value<LayoutMode>(), LayoutMode::VerticalStack);
    QCOMPARE(switched.at(0).at(1).value<LayoutMode>(), LayoutMode::List);
}

void TestPreferencesManager::windowSizeSaver()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    QSignalSpy changed(&preferences, &PreferencesManager::windowSizeChanged);
    QSignalSpy switched(&preferences, &PreferencesManager::windowSizeSwitched);

    // 200 is the default, so this set is saved and announced but is not a switch.
    preferences.setWindowSize(200);
    QCOMPARE(changed.count(), 1);
    QVERIFY(settingsStore()->contains("windowSize"));
    QCOMPARE(switched.count(), 0);

    preferences.setWindowSize(400);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(switched.count(), 1);
    // windowSizeSwitched carries only the new size.
    QCOMPARE(switched.at(0).at(0).toDouble(), 400.0);
}

void TestPreferencesManager::compactModeIsAnnouncedOnEverySet()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    QSignalSpy changed(&preferences, &PreferencesManager::isCompactModeChanged);
    // Each of the three sets emits, including a repeat of the same value.
    preferences.setIsCompactMode(false);
    preferences.setIsCompactMode(true);
    preferences.setIsCompactMode(true);
    QCOMPARE(changed.count(), 3);
}

void TestPreferencesManager::launchAtLoginRegistersOnEverySet()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    // Collects printed lines, so the test can check that successful registrations print nothing.
    StdoutCapture output;

    preferences.setLaunchAtLogin(true);
    QVERIFY(QFile::exists(LoginItem::entryPath()));
    // The entry is removed behind the manager's back; the repeated set of true must recreate it,
    // so registration runs on every set and not only on a change.
    QFile::remove(LoginItem::entryPath());
    preferences.setLaunchAtLogin(true);
    QVERIFY(QFile::exists(LoginItem::entryPath()));

    preferences.setLaunchAtLogin(false);
    QVERIFY(!QFile::exists(LoginItem::entryPath()));
    // Unregistering again with no entry present still prints nothing.
    preferences.setLaunchAtLogin(false);
    QCOMPARE(output.lines(), QStringList());
    QCOMPARE(settingsStore()->value("launchAtLogin").toBool(), false);
}

void TestPreferencesManager::launchAtLoginFailureKeepsValue()
{
    // A file where the autostart folder belongs makes every registration fail.
    const QString folder = QFileInfo(LoginItem::entryPath()).absolutePath();
    // The autostart folder is replaced by a plain file of the same name, so the folder cannot be
    // created.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    PreferencesManager &preferences = PreferencesManager::shared();
    StdoutCapture output;
    preferences.setLaunchAtLogin(true);

    // Failure is reported as exactly one line with this prefix.
    QCOMPARE(output.lines().size(), 1);
    QVERIFY(output.lines().at(0).startsWith("Failed to update launch at login: "));
    // The requested value is kept in memory and saved even though registration failed.
    QCOMPARE(preferences.launchAtLogin(), true);
    QCOMPARE(reload().launchAtLogin(), true);
    // Removing the file succeeds only because it is a file; this also leaves later tests a usable
    // folder path.
    QVERIFY(QFile::remove(folder));
}

void TestPreferencesManager::windowPosition()
{
    // Only x is stored, so with y missing there is no saved position.
    settingsStore()->setValue("windowPositionX", 120.0);
    PreferencesManager &preferences = reload();
    QCOMPARE(preferences.savedWindowPosition(), std::nullopt);

    // Fractional and negative coordinates survive a save and a reload.
    preferences.saveWindowPosition(QPointF(120.5, -40));
    QCOMPARE(reload().savedWindowPosition(), QPointF(120.5, -40));
}

void TestPreferencesManager::viewsBindToTheSharedInstances()
{
    PreferencesManager &preferences = PreferencesManager::shared();
    // Set before the QML is created, so the binding below reads Right.
    preferences.setSnappedEdge(SnapEdge::Right);
    QQmlEngine engine;
    // The module is found under the resource root.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Purrview.Status
        QtObject {
            property real size: PreferencesManager.windowSize
            property bool stacked: PreferencesManager.layoutMode === LayoutMode.VerticalStack
            property bool right: PreferencesManager.snappedEdge === SnapEdge.Right
            property bool reporting: AnalyticsManager.isEnabled
            function choose() {
                PreferencesManager.layoutMode = LayoutMode.VerticalStack
                PreferencesManager.snappedEdge = undefined
            }
        }
    )", QUrl());
    // view is declared after engine and component, so it is destroyed before them.
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    QCOMPARE(view->property("size").toDouble(), 200.0);
    QCOMPARE(view->property("right").toBool(), true);
    // With a cleared store, analytics is reported as enabled.
    QCOMPARE(view->property("reporting").toBool(), true);

    // Writing from QML goes through the same setters: the layout changes, and undefined sets the
    // edge to none and removes its key.
    QMetaObject::invokeMethod(view.get(), "choose");
    QCOMPARE(preferences.layoutMode(), LayoutMode::VerticalStack);
    // The stacked binding updates from the change signal without any further call.
    QCOMPARE(view->property("stacked").toBool(), true);
    QCOMPARE(preferences.snappedEdge(), std::nullopt);
    QVERIFY(!settingsStore()->contains("snappedEdge"));
}

// Runs the tests without a GUI application object, which is enough for a QML engine that builds
// only a QtObject.
QTEST_GUILESS_MAIN(TestPreferencesManager)
#include "TestPreferencesManager.moc"
