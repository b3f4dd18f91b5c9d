/*
 * Drives the QML onboarding window against a real OnboardingController, with a ManualTimeline that
 * steps delayed work and a loopback HTTP server that receives the analytics events. init() wipes
 * the home folder and settings, and resets the timeline, the server and the shared
 * AnalyticsManager before each test. open() then builds a fresh controller and window. Small
 * helpers find controls by objectName in the visual tree, click their centres and press keys,
 * reporting which control takes the focus. The tests cover the pointer and keyboard flows, the
 * three ways of closing, the status pill, the timing of the copy label and hover styling, and can
 * save pictures of each screen on request.
 */
#include "FocusRingLine.h"
#include "LoopbackHttpServer.h"
#include "ManualTimeline.h"
#include "OnboardingController.h"
#include "TestFiles.h"
#include "platform/HomeFolder.h"
#include "status/AnalyticsManager.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The statically linked QML modules must be imported here, so that the engine can resolve the
// inline `import Purrview.Connection` in open().
Q_IMPORT_QML_PLUGIN(Purrview_ConnectionPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)

using namespace std::chrono_literals;

namespace {
// init() deletes and recreates HomeFolder::path() before every test, so a file named here exists
// only if the current test wrote it.
QString homeFile(const QString &relativePath)
{
    return QDir(HomeFolder::path()).filePath(relativePath);
}

// Searches the visual tree, so that items of a loaded screen are found, and those of another window are not.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // Depth-first and pre-order, so with duplicate names the first match in child order wins;
    // copiedSurvivesReopeningTheSheet searches inside one box at a time for that reason.
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Whether a blue line runs just above `control`, where its focus ring lies.
bool focusRingShows(QQuickWindow *window, QQuickItem *control)
{
    // The grabbed image is in window coordinates, so the control's own rectangle is mapped to the
    // scene first.
    const QRectF frame = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    // The last length is a third of the control's width, capped at 20: a width of 45 gives 15, and
    // a width of 90 gives 20.
    return focusRingLineAbove(window->grabWindow(), frame, 10, std::min(20, int(frame.width()) / 3), isRingBlue);
}

// Our events as the service received them, "event reason" each, in the order sent.
QStringList onboardingEvents(const LoopbackHttpServer &server)
{
    QStringList events;
    for (const QJsonObject &body : server.bodies()) {
        const QString event = body["event"].toString();
        // Other analytics events are skipped, and an event without properties.reason still yields
        // an entry, ending in a space.
        if (event.startsWith("onboarding_"))
            events << event + ' ' + body["properties"].toObject()["reason"].toString();
    }
    return events;
}
} // namespace

class TestOnboardingWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsDriveTheFlowAndReportWhenUsageDataIsOn_data();
    void buttonsDriveTheFlowAndReportWhenUsageDataIsOn();
    void closesWithoutConnecting_data();
    void closesWithoutConnecting();
    void pillFollowsTheScreen();
    void copiedSurvivesReopeningTheSheet();
    void primaryButtonLightensUnderThePointer();
    void renderEveryScreen();
    void keyboardDrivesTheFlow();

private:
    // Returns null if the QML fails to build, if its root is not a window, or if the window is
    // never exposed.
    QQuickWindow *open(OnboardingReason reason);
    QQuickItem *item(const QString &name, QQuickWindow *window = nullptr) const;
    void click(const QString &name, QQuickWindow *window = nullptr);
    // Presses `key` in `window` and returns the name of the control that has the focus then.
    QString press(Qt::Key key, QQuickWindow *window = nullptr);

    // The engine is shared by all tests, and its import path is set once in initTestCase().
    QQmlEngine m_engine;
    // Handed to each new controller and replaced in init(), so no advance carries over from one
    // test to the next.
    ManualTimeline m_timeline;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<OnboardingController> m_flow;
    // The window receives the controller as its "flow" property, which is why cleanup() and open()
    // drop it before the controller.
    std::unique_ptr<QQuickWindow> m_window;
};

void TestOnboardingWindow::initTestCase()
{
    // Pictures are made with OpenGL under Xvfb; the checks need no GPU.
    if (qEnvironmentVariableIsEmpty("PURRVIEW_RENDER_DIR"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Lets the engine find modules that are embedded in resources.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
}

void TestOnboardingWindow::init()
{
    // Starting from an empty home folder and cleared settings makes the stored onboardingViewCount
    // start from nothing, so a single open() leaves it at 1.
    QDir(HomeFolder::path()).removeRecursively();
    QDir().mkpath(HomeFolder::path());
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Purrview", "Purrview").clear();
    m_timeline = ManualTimeline();
    m_server = std::make_unique<LoopbackHttpServer>();
    // The shared manager is rebuilt and pointed at this test's server, so events sent in earlier
    // tests never reach it.
    AnalyticsManager::resetShared();
    AnalyticsManager::shared().setBaseUrl(m_server->baseUrl());
}

void TestOnboardingWindow::cleanup()
{
    // The window goes first, while the controller it refers to is still alive.
    m_window.reset();
    m_flow.reset();
}

QQuickWindow *TestOnboardingWindow::open(OnboardingReason reason)
{
    // Resetting the window before replacing m_flow destroys the old window ahead of the old
    // controller; renderEveryScreen() calls open() repeatedly.
    m_window.reset();
    m_flow = std::make_unique<OnboardingController>(reason);
    m_flow->setTimeline(m_timeline);
    QQmlComponent component(&m_engine);
    component.setData("import Purrview.Connection\nOnboardingWindow {}", QUrl());
    // Passing the flow as an initial property sets it before the component finishes creation,
    // rather than after.
    QObject *made = component.createWithInitialProperties({{"flow", QVariant::fromValue(m_flow.get())}});
    if (!made)
        qWarning() << component.errors();
    m_window.reset(qobject_cast<QQuickWindow *>(made));
    if (!m_window)
        return nullptr;
    m_window->show();
    // Input and grabs need an exposed window.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_window.get();
}

QQuickItem *TestOnboardingWindow::item(const QString &name, QQuickWindow *window) const
{
    // Falls back to the main window when none is given.
    return findItem((window ? window : m_window.get())->contentItem(), name);
}

void TestOnboardingWindow::click(const QString &name, QQuickWindow *window)
{
    QQuickItem *target = item(name, window);
    QVERIFY2(target && target->isVisible(), qPrintable(name));
    // The centre is mapped to scene coordinates, which QTest expects as window-relative points.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window ? window : m_window.get(), Qt::LeftButton, {}, centre.toPoint());
}

QString TestOnboardingWindow::press(Qt::Key key, QQuickWindow *window)
{
    QQuickWindow *target = window ? window : m_window.get();
    QTest::keyClick(target, key);
    // The focus is read straight after the synchronous key click, and an empty name means that
    // nothing has the focus.
    const QQuickItem *focused = target->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

void TestOnboardingWindow::buttonsDriveTheFlowAndReportWhenUsageDataIsOn_data()
{
    QTest::addColumn<bool>("usageData");
    QTest::newRow("usage data on") << true;
    QTest::newRow("usage data off") << false;
}

void TestOnboardingWindow::buttonsDriveTheFlowAndReportWhenUsageDataIsOn()
{
    QFETCH(bool, usageData);
    // Stored as the About tab stores it: switching off through the client would report that.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Purrview", "Purrview").setValue(AnalyticsManager::enabledKey, usageData);
    // Truncated JSON, 10 characters long, makes the connection fail; the expected message names
    // column 11, just past the end.
    TestFiles::write(homeFile(".claude/settings.json"), "{\"hooks\": ");
    QVERIFY(open(OnboardingReason::OutdatedHooks));
    // The sheet is a separate child window, so it is found through the QObject tree, not with
    // findItem.
    auto *sheet = m_window->findChild<QQuickWindow *>("manualSetupSheet");
    QVERIFY(sheet);

    click("primaryButton");
    QCOMPARE(item("title")->property("text").toString(), "Connecting to Claude Code...");
    // The attempt completes only when the timeline moves on, and QTRY then waits for the UI to
    // show the result.
    m_timeline.advance(500ms);
    QTRY_COMPARE(item("errorMessage")->property("text").toString(),
                 "Your settings.json file contains invalid JSON\n(line 1, column 11: unterminated object).\n"
                 "Please fix it manually; it was left unchanged.");

    click("manualSetupLink");
    QTRY_VERIFY(sheet->isVisible());
    click("doneButton", sheet);
    QTRY_VERIFY(!sheet->isVisible());
    // Done must also clear the controller's flag, not just hide the sheet.
    QVERIFY(!m_flow->showManualSetup());

    // Without the broken file, the retry succeeds.
    QFile::remove(homeFile(".claude/settings.json"));
    click("primaryButton");
    m_timeline.advance(500ms);
    QTRY_COMPARE(item("title")->property("text").toString(), "Connected!");
    click("primaryButton");
    QTRY_VERIFY(!m_window->isVisible());

    const QStringList expected{"onboarding_shown outdated", "onboarding_started outdated", "onboarding_failed outdated",
                               "onboarding_manual_opened outdated", "onboarding_retry_clicked outdated",
                               "onboarding_started outdated", "onboarding_completed outdated"};
    if (usageData) {
        // Events are sent over HTTP and arrive later, so the test waits until all seven have come
        // in.
        QTRY_COMPARE(onboardingEvents(*m_server).size(), expected.size());
        QStringList received = onboardingEvents(*m_server);
        // Both lists are sorted, so only which events came and how often (started appears twice)
        // is compared, not the order they arrived in.
        QStringList sorted = expected;
        received.sort();
        sorted.sort();
        QCOMPARE(received, sorted);
        for (const QJsonObject &body : m_server->bodies()) {
            const QJsonObject properties = body["properties"].toObject();
            if (body["event"] == "onboarding_shown")
                QCOMPARE(properties["view_count"].toInteger(), 1);
            if (body["event"] == "onboarding_failed")
                QCOMPARE(properties["error_type"].toString(), "invalid_settings_json");
        }
    } else {
        // Gives any stray request time to arrive, then expects no requests at all, not just no
        // onboarding ones.
        QTest::qWait(300);
        QCOMPARE(m_server->requests().size(), 0);
    }
    // The view count is stored whatever the usage data setting is.
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Purrview", "Purrview").value("onboardingViewCount").toInt(), 1);
}

void TestOnboardingWindow::closesWithoutConnecting_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("window manager") << "window";
}

void TestOnboardingWindow::closesWithoutConnecting()
{
    QFETCH(QString, way);
    QVERIFY(open(OnboardingReason::NewUser));
    // The spy is attached before closing, so the single request is counted.
    QSignalSpy closing(m_flow.get(), &OnboardingController::closeRequested);

    if (way == "button")
        click("closeButton");
    else if (way == "escape")
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
    else
        m_window->close();

    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(closing.count(), 1);
    // After the timeline moves on, no settings file has been written, so closing started no
    // connection.
    m_timeline.advance(1s);
    QVERIFY(!QFile::exists(homeFile(".claude/settings.json")));
}

void TestOnboardingWindow::pillFollowsTheScreen()
{
    QVERIFY(open(OnboardingReason::AlreadyConnected));
    QQuickItem *pill = item("connectionPill");
    QQuickItem *label = item("pillLabel");
    QQuickItem *dot = item("pillDot");
    QCOMPARE(label->property("text").toString(), "Connected");
    // Green while connected.
    QCOMPARE(dot->property("color").value<QColor>(), QColor(0x34, 0xC7, 0x59));
    // 16 from the top and right edges.
    const QPointF corner = pill->mapToScene(QPointF(pill->width(), 0));
    // 404 is 420 − 16: the pill's right edge sits 16 in from the right of a 420-wide scene and 16
    // from the top.
    QCOMPARE(corner, QPointF(420 - 16, 16));
    QVERIFY(item("closeButton")->isVisible());

    click("primaryButton");
    QCOMPARE(label->property("text").toString(), "Connecting");
    // Yellow while connecting, and the close button is hidden until the attempt ends.
    QCOMPARE(dot->property("color").value<QColor>(), QColor(0xFF, 0xCC, 0x00));
    QVERIFY(!item("closeButton")->isVisible());

    // The ring starts at the dot and grows while fading.
    QQuickItem *ring = item("pillRing");
    // The ring animates, so the test waits until it has grown and then checks that it has faded.
    QTRY_VERIFY(ring->scale() > 1.2);
    QVERIFY(ring->opacity() < 0.6);
}

void TestOnboardingWindow::copiedSurvivesReopeningTheSheet()
{
    QVERIFY(open(OnboardingReason::NewUser));
    m_flow->openManualSetup();
    auto *sheet = m_window->findChild<QQuickWindow *>("manualSetupSheet");
    QTRY_VERIFY(sheet->isExposed());
    QQuickItem *configuration = item("configurationBox", sheet);
    QQuickItem *mounts = item("mountsBox", sheet);
    // Each box holds its own copyLabel and copyButton, so the search is scoped to one box.
    auto label = [](QQuickItem *box) { return findItem(box, "copyLabel")->property("text").toString(); };
    QQuickItem *copy = findItem(configuration, "copyButton");
    const QPointF centre = copy->mapToScene(QPointF(copy->width() / 2, copy->height() / 2));
    // The click goes to the sheet window, where the button lives.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, centre.toPoint());

    QCOMPARE(label(configuration), "Copied!");
    QCOMPARE(label(mounts), "Copy");
    // Hiding the sheet for 1s and reopening it leaves "Copied!", and only a second 1s turns it
    // back to "Copy", so the timeline drives the reset, not the sheet's visibility.
    m_flow->setShowManualSetup(false);
    m_timeline.advance(1s);
    m_flow->openManualSetup();
    QCOMPARE(label(configuration), "Copied!");
    m_timeline.advance(1s);
    QCOMPARE(label(configuration), "Copy");
}

void TestOnboardingWindow::primaryButtonLightensUnderThePointer()
{
    QVERIFY(open(OnboardingReason::NewUser));
    QQuickItem *button = item("primaryButton");
    QQuickItem *background = item("buttonBackground");
    QCOMPARE(background->property("color").value<QColor>(), QColor("#E8743B"));
    QCOMPARE(button->width(), 356.0);
    QCOMPARE(button->height(), 48.0);

    // (20, 20) in the button's own coordinates is inside it.
    QTest::mouseMove(m_window.get(), button->mapToScene(QPointF(20, 20)).toPoint());
    QTRY_COMPARE(background->property("color").value<QColor>(), QColor("#F28B4E"));
    // 2 % larger in whole pixels: 4 more on each side of 356, none on 48.
    QTRY_COMPARE(background->width(), 364.0);
    QCOMPARE(background->height(), 48.0);
    // The background grows by 4 on each side, so it starts at x = −4 and stays centred on the
    // button.
    QCOMPARE(background->mapToItem(button, QPointF(0, 0)), QPointF(-4, 0));
    // The pointer moves to a point the test treats as off the button, and the colour and width
    // return to their resting values.
    QTest::mouseMove(m_window.get(), QPoint(200, 100));
    QTRY_COMPARE(background->property("color").value<QColor>(), QColor("#E8743B"));
    QTRY_COMPARE(background->width(), 356.0);
}

// Pictures of every screen for every reason and of the sheet, to look at. Only when asked for:
//   PURRVIEW_RENDER_DIR=/tmp/onboarding xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb ...
void TestOnboardingWindow::renderEveryScreen()
{
    const QString folder = qEnvironmentVariable("PURRVIEW_RENDER_DIR");
    if (folder.isEmpty())
        QSKIP("PURRVIEW_RENDER_DIR is not set");
    QDir().mkpath(folder);
    // Each reason gets a fresh state from init() and a new window from open().
    const QMetaEnum reasons = QMetaEnum::fromType<OnboardingReason>();
    for (int i = 0; i < reasons.keyCount(); ++i) {
        init();
        const QString reason = QString::fromLatin1(reasons.key(i));
        QVERIFY(open(OnboardingReason(reasons.value(i))));
        // Gives animations time to settle before the grab.
        QTest::qWait(300);
        QVERIFY(m_window->grabWindow().save(folder + "/welcome-" + reason + ".png"));
    }
    // From here on, the window is the one opened for the last reason in the loop.
    TestFiles::write(homeFile(".claude/settings.json"), "{\"hooks\": ");
    m_flow->startConnection();
    QTest::qWait(300);
    QVERIFY(m_window->grabWindow().save(folder + "/connecting.png"));
    m_timeline.advance(500ms);
    QTest::qWait(500);
    QVERIFY(m_window->grabWindow().save(folder + "/error.png"));
    TestFiles::write(homeFile(".claude/settings.json"),
                     "{\"hooks\": {\n  \"PreToolUse\": [],\n  \"Stop\": [{\"hooks\": []}],\n  \"Stop\": []\n}}");
    m_flow->retryConnection();
    m_timeline.advance(500ms);
    QTest::qWait(500);
    QVERIFY(m_window->grabWindow().save(folder + "/error-repeated-key.png"));
    m_flow->openManualSetup();
    auto *sheet = m_window->findChild<QQuickWindow *>("manualSetupSheet");
    QTRY_VERIFY(sheet->isExposed());
    // Sets the copied state, so the picture shows the copied label.
    m_flow->configCopied()->copy("x");
    QTest::qWait(300);
    QVERIFY(sheet->grabWindow().save(folder + "/manual-setup.png"));
    auto *scroller = item("sheetScroll", sheet)->property("contentItem").value<QQuickItem *>();
    // contentY = contentHeight − height scrolls to the last visible stretch.
    scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
    QTest::qWait(300);
    QVERIFY(sheet->grabWindow().save(folder + "/manual-setup-end.png"));
    m_flow->setShowManualSetup(false);
    QFile::remove(homeFile(".claude/settings.json"));
    m_flow->retryConnection();
    m_timeline.advance(500ms);
    QTest::qWait(1000);
    QVERIFY(m_window->grabWindow().save(folder + "/success.png"));
}

// The whole flow without a pointer: Tab reaches each button, which shows its ring on the dark
// card, Return and Space press it; the manual setup sheet's controls come into sight as they
// take the focus, and Esc closes the sheet.
void TestOnboardingWindow::keyboardDrivesTheFlow()
{
    TestFiles::write(homeFile(".claude/settings.json"), "{\"hooks\": ");
    QVERIFY(open(OnboardingReason::NewUser));
    auto *sheet = m_window->findChild<QQuickWindow *>("manualSetupSheet");

    // The first Tab reaches the primary button, and the next reaches the close button.
    QCOMPARE(press(Qt::Key_Tab), "primaryButton");
    QTRY_VERIFY(focusRingShows(m_window.get(), item("primaryButton")));
    QCOMPARE(press(Qt::Key_Tab), "closeButton");
    QVERIFY(item("closeButton")->property("visualFocus").toBool());
    // Backtab returns to the primary button, which Return then presses.
    press(Qt::Key_Backtab);
    press(Qt::Key_Return);
    QCOMPARE(item("title")->property("text").toString(), "Connecting to Claude Code...");
    m_timeline.advance(500ms);
    // The error message item only exists once the attempt has failed.
    QTRY_VERIFY(item("errorMessage"));

    QCOMPARE(press(Qt::Key_Tab), "primaryButton");
    QCOMPARE(press(Qt::Key_Tab), "manualSetupLink");
    QTRY_VERIFY(focusRingShows(m_window.get(), item("manualSetupLink")));
    press(Qt::Key_Return);
    QTRY_VERIFY(sheet->isVisible());

    QQuickItem *scroll = item("sheetScroll", sheet);
    QStringList reached;
    QList<QQuickItem *> seen;
    // Tab cycles through the sheet; the loop stops when the focus comes back to a control already
    // seen, and is capped at 6 steps.
    for (int step = 0; step < 6; ++step) {
        const QString name = press(Qt::Key_Tab, sheet);
        QQuickItem *focused = sheet->activeFocusItem();
        if (seen.contains(focused))
            break;
        seen << focused;
        reached << name;
        QVERIFY2(focused->property("visualFocus").toBool(), qPrintable(name));
        if (name == "copyButton") {
            const QRectF frame = focused->mapRectToItem(scroll, QRectF(0, 0, focused->width(), focused->height()));
            // The copy button's frame, in the scroll view's coordinates, must lie between 0 and
            // the view's height, so the view scrolls it into sight.
            QTRY_VERIFY2(frame.top() >= 0 && frame.bottom() <= scroll->height(), "a copy button is out of sight");
        }
    }
    QCOMPARE(reached, QStringList({"doneButton", "copyButton", "copyButton"}));
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTRY_VERIFY(!sheet->isVisible());
    QVERIFY(!m_flow->showManualSetup());

    QFile::remove(homeFile(".claude/settings.json"));
    // As the window manager does when the sheet goes; the window keeps its focused control.
    m_window->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), m_window.get());
    // The focus is still on the link that opened the sheet.
    QCOMPARE(m_window->activeFocusItem(), item("manualSetupLink"));
    QCOMPARE(press(Qt::Key_Backtab), "primaryButton");
    // Space presses the primary button, as Return did earlier.
    press(Qt::Key_Space);
    m_timeline.advance(500ms);
    QTRY_COMPARE(item("title")->property("text").toString(), "Connected!");
    // On the success screen, Tab lands on the primary button again, and Return closes the window.
    QCOMPARE(press(Qt::Key_Tab), "primaryButton");
    press(Qt::Key_Return);
    QTRY_VERIFY(!m_window->isVisible());
}

// The moc include is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestOnboardingWindow)
#include "TestOnboardingWindow.moc"
