/*
 * Tests the tray icon image, the status menu and the status item that shows the icon. The icon is
 * checked by sampling pixels at scales 1 and 2. The menu is checked by its texts, including
 * separators, its single shortcut and one signal per item. The status item gets a function that
 * says whether a tray exists, and it asks that function again every TrayCheckIntervalMs. It prints
 * a warning to standard output when it starts without a tray and again whenever the tray goes
 * away.
 */
#include "StatusItem.h"
#include "StatusMenu.h"
#include "TrayIconImage.h"
#include "platform/SystemColor.h"

#include "StdoutCapture.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class TestStatusItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dotColourPerStatus_data();
    void dotColourPerStatus();
    void catReadsOnLightAndDarkPanels();
    void menuTextsOrderAndShortcut();
    void everyItemTellsWhatWasChosen();
    void withoutTraySaysSoOnce();
    void followsATrayThatComesAndGoes();
};

void TestStatusItem::dotColourPerStatus_data()
{
    QTest::addColumn<InstallationStatus>("status");
    QTest::addColumn<QColor>("color");
    QTest::newRow("not installed") << InstallationStatus::NotInstalled << SystemColor::red();
    QTest::newRow("partially installed") << InstallationStatus::PartiallyInstalled << SystemColor::yellow();
    QTest::newRow("installing") << InstallationStatus::Installing << SystemColor::blue();
    QTest::newRow("installed") << InstallationStatus::Installed << SystemColor::green();
    QTest::newRow("error") << InstallationStatus::Error << SystemColor::red();
}

void TestStatusItem::dotColourPerStatus()
{
    QFETCH(InstallationStatus, status);
    QFETCH(QColor, color);
    for (qreal scale : {1.0, 2.0}) {
        const QImage image = TrayIconImage::draw(status, scale);
        // The icon is 20 by 20 at scale 1, so it is 40 by 40 at scale 2.
        QCOMPARE(image.size(), QSize(20, 20) * scale);
        // The middle of the dot, whose bounds are 6 x 6 at (13, 13).
        QCOMPARE(image.pixelColor(QPoint(16, 16) * scale), color);
        // The corner outside the dot and the cat stays clear.
        QCOMPARE(image.pixelColor(QPoint(19, 0) * scale).alpha(), 0);
    }
}

void TestStatusItem::catReadsOnLightAndDarkPanels()
{
    // At scale 2 there are 1600 pixels, so the thresholds below ask for at least about an eighth
    // of them to be white and a smaller share to be dark.
    const QImage image = TrayIconImage::draw(InstallationStatus::Installed, 2.0);
    int white = 0;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A white pixel must be nearly opaque, while a dark outline pixel only half opaque.
            // Pixels that are neither, such as anti-aliased edges, count toward no total.
            if (pixel.alpha() > 200 && pixel.lightness() > 230)
                ++white;
            if (pixel.alpha() > 100 && pixel.lightness() < 60)
                ++dark;
        }
    }
    QVERIFY2(white > 200, "a white cat for dark panels");
    QVERIFY2(dark > 40, "a dark outline for light panels");
}

void TestStatusItem::menuTextsOrderAndShortcut()
{
    StatusMenu menu;
    QStringList texts;
    // Separators are recorded as "---" so that their positions are compared along with the texts.
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    QCOMPARE(texts, (QStringList{"About Purrview", "---", "Preferences...", "Setup Assistant...", "---",
                                 "Check for Updates...", "Give Feedback...", "---", "Show/Hide Window",
                                 "Recenter Window", "---", "Quit Purrview"}));
    for (QAction *action : menu.actions()) {
        // Ctrl+Q belongs to Quit alone. Every other item must have an empty shortcut.
        const QKeySequence expected = action->text() == QLatin1String("Quit Purrview")
                                          ? QKeySequence(QStringLiteral("Ctrl+Q"))
                                          : QKeySequence();
        QCOMPARE(action->shortcut(), expected);
    }
}

void TestStatusItem::everyItemTellsWhatWasChosen()
{
    StatusMenu menu;
    // The signals are listed in the order of the non-separator items, and item i is paired with
    // signal i.
    const QList<void (StatusMenu::*)()> signals{
        &StatusMenu::aboutRequested,        &StatusMenu::preferencesRequested,  &StatusMenu::setupAssistantRequested,
        &StatusMenu::checkForUpdatesRequested, &StatusMenu::feedbackRequested, &StatusMenu::toggleWindowRequested,
        &StatusMenu::recenterRequested,     &StatusMenu::quitRequested};
    QList<QAction *> items;
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator())
            items << action;
    }
    // Equal counts make sure that no item goes without a signal checked.
    QCOMPARE(items.size(), signals.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A fresh spy for each item counts only the emission caused by that item's trigger.
        QSignalSpy spy(&menu, signals[i]);
        items[i]->trigger();
        QVERIFY2(spy.count() == 1, qPrintable(items[i]->text()));
    }
}

void TestStatusItem::withoutTraySaysSoOnce()
{
    StatusMenu menu;
    StdoutCapture output;
    // A function that always returns false means a tray never appears.
    StatusItem item(&menu, [] { return false; });
    QVERIFY(!item.hasTray());
    item.setStatus(InstallationStatus::Installed);
    QCOMPARE(item.status(), InstallationStatus::Installed);
    // Only one warning line appears even after setStatus, so a status change does not repeat the
    // message.
    QCOMPARE(output.lines(),
             QStringList{"⚠️ No system tray on this desktop: right-click the cat window for Purrview's menu"});
}

// A tray that a desktop panel brings up after the application started gets the icon, and the
// menu moves there from the cat window's right-click; it moves back when the tray goes.
void TestStatusItem::followsATrayThatComesAndGoes()
{
    StatusMenu menu;
    StdoutCapture output;
    bool available = false;
    // The function captures available by reference, so each later poll sees the value the test
    // sets.
    StatusItem item(&menu, [&available] { return available; });
    QSignalSpy changes(&item, &StatusItem::hasTrayChanged);
    available = true;
    // Waiting up to three check intervals leaves room for at least one poll to notice the tray.
    QTRY_VERIFY_WITH_TIMEOUT(item.hasTray(), 3 * StatusItem::TrayCheckIntervalMs);
    // The first emission must carry true. takeFirst removes it so the next check sees the false
    // one.
    QCOMPARE(changes.takeFirst(), QVariantList{true});
    item.setStatus(InstallationStatus::Installed);
    available = false;
    QTRY_VERIFY_WITH_TIMEOUT(!item.hasTray(), 3 * StatusItem::TrayCheckIntervalMs);
    QCOMPARE(changes.takeFirst(), QVariantList{false});
    // The status set while the tray existed is kept after the tray goes.
    QCOMPARE(item.status(), InstallationStatus::Installed);
    const QString noTray = QStringLiteral("⚠️ No system tray on this desktop: right-click the cat window for Purrview's menu");
    // Two warnings: one at construction, with no tray, and one when the tray went away.
    QCOMPARE(output.lines().count(noTray), 2);
}

QTEST_MAIN(TestStatusItem)
#include "TestStatusItem.moc"
