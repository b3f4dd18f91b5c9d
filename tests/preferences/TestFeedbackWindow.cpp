/*
 * Qt Quick tests that drive the feedback window through FeedbackWindowHost on the software
 * renderer, with FakeFeedbackServices installed in place of the real stores and a QSignalSpy
 * recording every analyticsEvent of the shared FeedbackPromptManager. Each test asks the
 * controller to show the window, finds controls by objectName in the form's visual tree, clicks
 * them at their scene centre or sends keys to the window, and then checks item properties, grabbed
 * pixels, what the fake store recorded and the sequence of event names. init builds the engine,
 * controller and host in that order, and cleanup tears them down in reverse before resetting the
 * shared manager.
 */
#include "FakeFeedbackServices.h"
#include "FeedbackPromptManager.h"
#include "FeedbackWindowController.h"
#include "FeedbackWindowHost.h"
#include "FocusRingLine.h"
#include "SkinManager.h"
#include "Theme.h"
#include "VideoPlayerManager.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML modules must be imported here so that the engine can resolve the imports
// used by the window's QML.
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_PreferencesPlugin)

namespace {
// Counts the pixels whose colour lies close to the theme's orange; alpha is ignored.
int orangePixelsIn(const QImage &picture)
{
    const QColor orange = Theme().orange();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The sum of the three channel differences is compared with 30, and the bool result
            // adds 0 or 1. A pixel that is off by 9, 10 and 10 sums to 29 and counts; one that is
            // off by 10 in each channel sums to 30 and does not.
            count += std::abs(pixel.red() - orange.red()) + std::abs(pixel.green() - orange.green())
                         + std::abs(pixel.blue() - orange.blue()) < 30;
        }
    }
    return count;
}
} // namespace

// The feedback window on screen: the form, its stars and answers, and the window's life.
class TestFeedbackWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any window exists.
    void initTestCase();
    // Runs before every test function and gives each one a new engine, controller, host and spy.
    void init();
    void cleanup();

    void showsAFreshFormWithTheCat();
    void starsSetTheRating();
    void showingAgainKeepsWhatWasTyped();
    void submitShowsProgressThenCloses();
    void windowReopenedDuringSubmitStaysOpen();
    void closeButtonIsADismissalOnly();
    void formSaysWhyFeedbackCannotBeSent();
    // Supplies the rows that formWithAndWithoutAService runs once per row.
    void formWithAndWithoutAService_data();
    void formWithAndWithoutAService();
    void quittingWithTheWindowOpenIsNoDismissal();
    void starsWorkByKeyboard();
    void answersByKeyboard_data();
    void answersByKeyboard();
    void escapeIsADismissal();

private:
    // Returns the form, or null when no window has been made yet or no form is currently attached.
    QQuickItem *form() const;
    QQuickItem *item(const QString &name) const;
    void click(const QString &name);
    // Event names in the order the spy recorded them; the tests compare this with whole lists, so
    // any extra or missing event fails.
    QStringList events() const { return eventNames(*m_events); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    QString focusedName() const;
    bool focusRingShows(const QString &name) const;

    // The four owners are destroyed explicitly in cleanup, host first, because the host holds
    // references to the engine and the controller.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<FeedbackWindowController> m_controller;
    std::unique_ptr<FeedbackWindowHost> m_host;
    std::unique_ptr<QSignalSpy> m_events;
    // Reset to a default value in every init, so flags and answers set by one test never reach the
    // next.
    FakeFeedbackServices m_store;
};

// Setting the graphics API has to happen before the first QQuickWindow is created, which is why it
// is done here rather than in init.
void TestFeedbackWindow::initTestCase()
{
    // Items and their properties are checked, and the pixels of the form as drawn.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void TestFeedbackWindow::init()
{
    m_store = FakeFeedbackServices{};
    m_store.install();
    FeedbackPromptManager &manager = FeedbackPromptManager::shared();
    // The spy is attached before the controller exists, so the first "feedback_prompt_shown" of
    // each test is captured.
    m_events = std::make_unique<QSignalSpy>(&manager, &FeedbackPromptManager::analyticsEvent);

    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_controller = std::make_unique<FeedbackWindowController>(manager);
    // The host takes references to the engine and the controller, so it must be created after both
    // of them and destroyed before either.
    m_host = std::make_unique<FeedbackWindowHost>(*m_engine, *m_controller);
}

void TestFeedbackWindow::cleanup()
{
    // Reverse order of creation: host, controller, engine, then the spy, while the shared manager
    // it watches is still alive.
    m_host.reset();
    m_controller.reset();
    m_engine.reset();
    m_events.reset();
    // Runs last, once nothing holds a reference to the manager any more.
    FeedbackPromptManager::resetShared();
}

QQuickItem *TestFeedbackWindow::form() const
{
    QQuickWindow *window = m_host->window();
    if (!window)
        return nullptr;
    // Only the direct children of the content item are searched, so the form has to sit at that
    // level.
    const auto children = window->contentItem()->childItems();
    for (QQuickItem *child : children) {
        // The form is recognised by having a formId property, not by its name.
        if (child->property("formId").isValid())
            return child;
    }
    return nullptr;
}

// Through the visual tree: a Repeater's items are not QObject children of the view.
QQuickItem *TestFeedbackWindow::item(const QString &name) const
{
    QList<QQuickItem *> pending{form()};
    while (!pending.isEmpty()) {
        // Breadth-first: children go to the back of the queue, so with duplicate names the
        // shallowest match wins.
        QQuickItem *candidate = pending.takeFirst();
        // form() may be null; the search then ends with null rather than crashing.
        if (!candidate)
            continue;
        if (candidate->objectName() == name)
            return candidate;
        pending.append(candidate->childItems());
    }
    return nullptr;
}

void TestFeedbackWindow::click(const QString &name)
{
    QQuickItem *target = item(name);
    // A QVERIFY2 failure returns only from this helper: the failure is recorded with the name, but
    // the calling test carries on.
    QVERIFY2(target, qPrintable(name));
    // The centre in item coordinates is mapped to the scene; toPoint rounds it, because QTest
    // takes integer window positions.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_host->window(), Qt::LeftButton, {}, centre.toPoint());
}

void TestFeedbackWindow::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Key events go to the window, which hands them to its active focus item.
    QTest::keyClick(m_host->window(), key, modifiers);
}

QString TestFeedbackWindow::focusedName() const
{
    const QQuickItem *focused = m_host->window()->activeFocusItem();
    // An empty name means that nothing has focus, or that the focused item is unnamed.
    return focused ? focused->objectName() : QString();
}

// Whether a blue line runs just above the control, where its focus ring lies.
bool TestFeedbackWindow::focusRingShows(const QString &name) const
{
    // The name must resolve to an item, because the result is dereferenced without a check.
    const QQuickItem *control = item(name);
    const QRectF frame = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    const QColor blue = Theme().blue();
    // Blue is matched with a tolerance of 60 in summed channel differences, twice the tolerance
    // that orangePixelsIn uses.
    return focusRingLineAbove(m_host->window()->grabWindow(), frame, 6, 10, [&blue](const QColor &pixel) {
        return std::abs(pixel.red() - blue.red()) + std::abs(pixel.green() - blue.green())
                   + std::abs(pixel.blue() - blue.blue()) < 60;
    });
}

void TestFeedbackWindow::showsAFreshFormWithTheCat()
{
    m_controller->show();
    QQuickWindow *window = m_host->window();
    QVERIFY(window);
    // Pixels and focus only become meaningful once the window is exposed, so each test waits for
    // that before touching it.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->title(), QStringLiteral("Feedback"));
    QCOMPARE(window->size(), QSize(400, 520));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    QQuickItem *root = form();
    QVERIFY(root);
    QCOMPARE(root->property("rating").toInt(), 0);
    QCOMPARE(root->property("comment").toString(), QString());
    // With rating 0 the submit label asks for a rating and the button stays disabled.
    QCOMPARE(item("submitLabel")->property("text").toString(), QStringLiteral("Select a Rating"));
    QVERIFY(!item("submitButton")->isEnabled());
    QVERIFY(!item("submitProgress")->isVisible());
    QVERIFY(!item("unavailableNote")->isVisible());
    QCOMPARE(events(), QStringList({"feedback_prompt_shown"}));
    // Showing the form already records a prompt date in the store.
    QVERIFY(m_store.lastPromptDate);

    // The current skin's needs-input clip, 100 x 100.
    auto *player = root->findChild<VideoPlayerManager *>();
    QVERIFY(player);
    const QUrl clip = SkinManager::shared().videoURL(ClaudeStatus::NeedsInput);
    // The clip may still be loading, so it may be either pending or already current.
    QVERIFY(player->pendingVideoURL() == clip || player->currentVideoURL() == clip);
    QCOMPARE(item("catClip")->size(), QSizeF(100, 100));
    // Decoded at the view's size, with the corners rounded by the player itself.
    QTRY_COMPARE(player->currentVideoURL(), clip);
    const QImage frame = player->visiblePlayer()->frame();
    // The frame is decoded at device pixels: at a ratio of 2 the 100 x 100 view gives a 200 x 200
    // frame.
    QCOMPARE(frame.size(), QSize(100, 100) * m_host->window()->devicePixelRatio());
    // A transparent corner and an opaque centre show that the player itself rounded the corners.
    QCOMPARE(frame.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(frame.pixelColor(50, 50).alpha(), 255);
}

void TestFeedbackWindow::starsSetTheRating()
{
    m_controller->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
    click(QStringLiteral("star3"));
    QCOMPARE(form()->property("rating").toInt(), 3);
    QCOMPARE(item("submitLabel")->property("text").toString(), QStringLiteral("Submit Feedback"));
    QVERIFY(item("submitButton")->isEnabled());
    // Stars 1 to n are filled for rating n: with a rating of 3, stars 1, 2 and 3 use "star.fill"
    // at scale 1.15 and stars 4 and 5 use "star" at 1.0 with a faint colour.
    for (int n = 1; n <= 5; ++n) {
        QQuickItem *icon = item(QStringLiteral("star%1").arg(n))->property("contentItem").value<QQuickItem *>();
        const bool filled = n <= 3;
        QCOMPARE(icon->property("name").toString(), filled ? QStringLiteral("star.fill") : QStringLiteral("star"));
        // The scale is animated, so the comparison is retried until it settles.
        QTRY_COMPARE(icon->scale(), filled ? 1.15 : 1.0);
        QCOMPARE(icon->property("color").value<QColor>().alphaF() < 0.5, !filled);
    }

    // Clicking a lower star lowers the rating, so the last click decides: 5 and then 1 leave 1.
    click(QStringLiteral("star5"));
    click(QStringLiteral("star1"));
    QCOMPARE(form()->property("rating").toInt(), 1);
}

void TestFeedbackWindow::showingAgainKeepsWhatWasTyped()
{
    m_controller->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
    QQuickItem *first = form();
    click(QStringLiteral("star2"));
    // The comment is set directly on the form instead of being typed in.
    first->setProperty("comment", QStringLiteral("Half-typed thought"));

    // Asking from the menu while the form is open keeps the same item and what it holds; it adds
    // "feedback_menu_clicked" but no second "feedback_prompt_shown".
    m_controller->showFromMenu();
    QCOMPARE(form(), first);
    QCOMPARE(first->property("rating").toInt(), 2);
    QCOMPARE(first->property("comment").toString(), QStringLiteral("Half-typed thought"));
    QCOMPARE(events(), QStringList({"feedback_prompt_shown", "feedback_menu_clicked"}));
}

void TestFeedbackWindow::submitShowsProgressThenCloses()
{
    m_controller->show();
    QQuickWindow *window = m_host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    click(QStringLiteral("star4"));
    // Leading and trailing whitespace is expected to be trimmed from the reported comment, while
    // the double space inside it is kept.
    form()->setProperty("comment", QStringLiteral("  \n Two  words \n"));
    click(QStringLiteral("submitButton"));

    // Right after the click the form shows its progress and still accepts the other answers, and
    // the rating has already reached the store.
    QVERIFY(form()->property("isSubmitting").toBool());
    QVERIFY(item("submitProgress")->isVisible());
    QVERIFY(!item("submitButton")->isEnabled());
    QVERIFY(item("askLaterButton")->isEnabled());
    QVERIFY(item("dontAskAgainButton")->isEnabled());
    QVERIFY(window->isVisible());
    QCOMPARE(m_store.ratingGiven, std::optional(4));

    // The window closes only after a delay, and its form is gone once it has.
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!form());
    QCOMPARE(events(), QStringList({"feedback_prompt_shown", "feedback_submitted"}));
    // at(1) is the second emission, and its argument 1 is the map of properties sent with the
    // event.
    QCOMPARE(m_events->at(1).at(1).toMap(),
             QVariantMap({{"rating", 4}, {"has_comment", true}, {"comment", "Two  words"}}));
}

void TestFeedbackWindow::windowReopenedDuringSubmitStaysOpen()
{
    m_controller->show();
    QQuickWindow *window = m_host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem *submitted = form();
    click(QStringLiteral("star5"));
    click(QStringLiteral("submitButton"));

    // Reopening during the submit's delayed close replaces the form, so the pointers differ and
    // the rating is back to 0.
    m_controller->showFromMenu();
    // QPointer turns null if the form is deleted, so a wrongly closed form fails the check instead
    // of leaving a dangling pointer.
    QPointer<QQuickItem> fresh = form();
    QVERIFY(fresh && fresh != submitted);
    QCOMPARE(fresh->property("rating").toInt(), 0);

    // Waits for 800 ms and then expects the window still open, holding the same fresh form.
    QTest::qWait(800);
    QVERIFY(window->isVisible());
    QCOMPARE(form(), fresh.data());
    // Reopening from the menu reports the menu click and then a new prompt showing.
    QCOMPARE(events(), QStringList({"feedback_prompt_shown", "feedback_submitted", "feedback_menu_clicked",
                                    "feedback_prompt_shown"}));
}

void TestFeedbackWindow::closeButtonIsADismissalOnly()
{
    m_controller->show();
    QQuickWindow *window = m_host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    click(QStringLiteral("star3"));
    // Closing the window directly counts as a dismissal even after a star was chosen, and no
    // rating is stored.
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(!m_controller->isOpen());
    QCOMPARE(m_store.ratingGiven, std::nullopt);
    QCOMPARE(events(), QStringList({"feedback_prompt_shown", "feedback_dismissed"}));

    // Shown again: the same window with a fresh form.
    m_controller->show();
    // The same window object is reused, but the form inside it is new.
    QCOMPARE(m_host->window(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(form()->property("rating").toInt(), 0);
}

void TestFeedbackWindow::formSaysWhyFeedbackCannotBeSent()
{
    m_store.analyticsEnabled = false;
    // The manager is told about every change in the store's flags; the test calls this after each
    // change.
    FeedbackPromptManager::shared().analyticsAvailabilityChanged();
    m_controller->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
    QVERIFY(item("unavailableNote")->isVisible());
    QVERIFY(!item("commentEditor")->isVisible());
    QVERIFY(!item("stars")->isEnabled());
    // Even with a rating forced onto the form, submit stays disabled while feedback cannot be
    // sent.
    form()->setProperty("rating", 5);
    QVERIFY(!item("submitButton")->isEnabled());
    QCOMPARE(form()->property("unavailableReason").toString(), FeedbackPromptManager::usageDataOffReason);

    // Usage data switched on meanwhile: the form can send.
    m_store.analyticsEnabled = true;
    // The form follows the change while it is open, with no reopening.
    FeedbackPromptManager::shared().analyticsAvailabilityChanged();
    QVERIFY(!item("unavailableNote")->isVisible());
    QVERIFY(item("submitButton")->isEnabled());

    m_store.analyticsEnabled = false;
    FeedbackPromptManager::shared().analyticsAvailabilityChanged();
    click(QStringLiteral("askLaterButton"));
    QVERIFY(!m_host->window()->isVisible());
    QVERIFY(m_store.lastPromptDate);
    QCOMPARE(m_store.ratingGiven, std::nullopt);
    // With usage data off not a single analytics event is recorded, not even the showing or the
    // snooze.
    QCOMPARE(m_events->count(), 0);
}

void TestFeedbackWindow::formWithAndWithoutAService_data()
{
    QTest::addColumn<bool>("serviceAvailable");
    QTest::newRow("with a service") << true;
    QTest::newRow("without a service") << false;
}

// The form as drawn: three orange stars where feedback can be sent; the reason alone where it
// cannot.
void TestFeedbackWindow::formWithAndWithoutAService()
{
    QFETCH(bool, serviceAvailable);
    m_store.serviceAvailable = serviceAvailable;
    // The manager is notified before the window is shown, so the form opens in the state under
    // test.
    FeedbackPromptManager::shared().analyticsAvailabilityChanged();
    m_controller->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
    QImage picture;
    // Each call grabs the window again, so the retry in QTRY_VERIFY sees new frames; the last grab
    // stays in picture so it can be saved.
    const auto orangePixels = [this, &picture] {
        picture = m_host->window()->grabWindow();
        return orangePixelsIn(picture);
    };
    // Three filled stars of 40 points and the orange submit button, once the stars' spring has
    // settled; or none of them.
    if (serviceAvailable) {
        click(QStringLiteral("star3"));
        // The count is retried until the stars' animation has finished.
        QTRY_VERIFY(orangePixels() > 3000);
    } else {
        QVERIFY(orangePixels() <= 3000);
    }
    // Saved only when the variable names a folder; the data tag becomes part of the file name with
    // spaces turned into hyphens, for example "feedback-with-a-service.png".
    if (const QString folder = qEnvironmentVariable("PURRVIEW_RENDER_DIR"); !folder.isEmpty())
        picture.save(QDir(folder).filePath(QStringLiteral("feedback-%1.png").arg(QString(QTest::currentDataTag()).replace(u' ', u'-'))));
    QCOMPARE(item("unavailableNote")->isVisible(), !serviceAvailable);
    QCOMPARE(form()->property("unavailableReason").toString(),
             serviceAvailable ? QString() : FeedbackPromptManager::noServiceReason);
    // Without a service nothing promises an answer that cannot be sent or a prompt that never comes.
    for (const char *name : {"subtitle", "stars", "submitButton", "laterAnswers"})
        QVERIFY2(item(name)->isVisible() == serviceAvailable, name);
}

void TestFeedbackWindow::quittingWithTheWindowOpenIsNoDismissal()
{
    m_controller->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
    // Destroying the host with the window still open, as on quitting, must not count as a
    // dismissal.
    m_host.reset();
    QCOMPARE(events(), QStringList({"feedback_prompt_shown"}));
}


// The stars are one Tab stop: the arrows move the focus among them, Return and Space rate, and
// the stop is the chosen star afterwards.
void TestFeedbackWindow::starsWorkByKeyboard()
{
    m_controller->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
    // The first Tab lands on star1, and a focus ring is drawn there.
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("star1"));
    QTRY_VERIFY(focusRingShows(QStringLiteral("star1")));

    // Each step gives a key, the star expected to hold focus afterwards and the rating expected
    // afterwards.
    struct Step {
        Qt::Key key;
        QString focused;
        int rating;
    };
    // The arrow keys move focus without changing the rating; only Return and Space rate. Left on
    // star1 stays on star1.
    const QList<Step> steps = {
        {Qt::Key_Right, QStringLiteral("star2"), 0},  {Qt::Key_Right, QStringLiteral("star3"), 0},
        {Qt::Key_Return, QStringLiteral("star3"), 3}, {Qt::Key_Left, QStringLiteral("star2"), 3},
        {Qt::Key_Space, QStringLiteral("star2"), 2},  {Qt::Key_Left, QStringLiteral("star1"), 2},
        {Qt::Key_Left, QStringLiteral("star1"), 2}, // no way round the end
    };
    for (const Step &step : steps) {
        press(step.key);
        QCOMPARE(focusedName(), step.focused);
        QCOMPARE(form()->property("rating").toInt(), step.rating);
    }
    QTRY_VERIFY(focusRingShows(QStringLiteral("star1")));
    QVERIFY(!focusRingShows(QStringLiteral("star2")));
    if (const QString folder = qEnvironmentVariable("PURRVIEW_RENDER_DIR"); !folder.isEmpty())
        m_host->window()->grabWindow().save(QDir(folder).filePath(QStringLiteral("feedback-star-focused.png")));

    // Tab leaves the stars for the comment, which keeps no tab character; back, it lands on the
    // chosen star.
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("commentEditor"));
    // Keys are sent without a modifier, so the letters arrive as lowercase "hi".
    QTest::keyClick(m_host->window(), Qt::Key_H);
    QTest::keyClick(m_host->window(), Qt::Key_I);
    // Tab moves out of the comment and does not insert a tab character into it.
    press(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("submitButton"));
    QCOMPARE(form()->property("comment").toString(), QStringLiteral("hi"));
    // Two Backtabs go from submit to the comment and then back to the star stop, which is now the
    // rated star2 rather than star1.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedName(), QStringLiteral("star2"));
}

void TestFeedbackWindow::answersByKeyboard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("event");
    QTest::newRow("submit by Return") << "submitButton" << int(Qt::Key_Return) << "feedback_submitted";
    QTest::newRow("submit by Space") << "submitButton" << int(Qt::Key_Space) << "feedback_submitted";
    QTest::newRow("ask later by Return") << "askLaterButton" << int(Qt::Key_Return) << "feedback_snoozed";
    QTest::newRow("don't ask again by Space") << "dontAskAgainButton" << int(Qt::Key_Space)
                                              << "feedback_dont_ask_again";
}

// Every answer is reached by Tab, shows its ring and is given by Return or Space.
void TestFeedbackWindow::answersByKeyboard()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, event);
    m_controller->show();
    QQuickWindow *window = m_host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    press(Qt::Key_Tab);
    press(Qt::Key_Right);
    // Tab, Right and Space rate two stars, which enables submit.
    press(Qt::Key_Space); // two stars, so that Submit can be pressed
    // Tabs forward at most six times until the wanted button has focus; if it is not reached, the
    // QCOMPARE below fails.
    for (int step = 0; step < 6 && focusedName() != button; ++step)
        press(Qt::Key_Tab);
    QCOMPARE(focusedName(), button);
    QTRY_VERIFY(focusRingShows(button));
    // The key travels through the data column as an int and is cast back here.
    press(Qt::Key(key));
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(events(), QStringList({"feedback_prompt_shown", event}));
}

void TestFeedbackWindow::escapeIsADismissal()
{
    m_controller->show();
    QQuickWindow *window = m_host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    press(Qt::Key_Tab);
    // Space rates the focused star1, so the rating exists before Escape is pressed.
    press(Qt::Key_Space);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    // Escape is a dismissal: the rating chosen on the form is not stored.
    QCOMPARE(m_store.ratingGiven, std::nullopt);
    QCOMPARE(events(), QStringList({"feedback_prompt_shown", "feedback_dismissed"}));
}

// QTEST_MAIN creates a GUI application, which the Quick windows need.
QTEST_MAIN(TestFeedbackWindow)
#include "TestFeedbackWindow.moc"
