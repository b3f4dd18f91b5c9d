/*
 * Checks ForegroundWindow::show, which shows a window and keeps it on top only while a shown
 * always-on-top window overlaps its frame. Each row places a frameless stay-on-top window at (500,
 * 260, 420, 380), shows or hides it, then shows the tested window twice. The second show comes
 * after the always-on-top window is hidden, and the flag must be gone by then. A further slot
 * checks that a minimised window is brought back.
 */
#include "platform/ForegroundWindow.h"

#include <QTest>
#include <QWindow>

class TestForegroundWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptOnTopOnlyWhileAnAlwaysOnTopWindowCoversIt_data();
    void keptOnTopOnlyWhileAnAlwaysOnTopWindowCoversIt();
    void minimisedWindowComesBack();
};

void TestForegroundWindow::keptOnTopOnlyWhileAnAlwaysOnTopWindowCoversIt_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("alwaysOnTopShown");
    QTest::addColumn<bool>("onTop");
    // The always-on-top window stands at (500, 260, 420, 380), as the setup window does.
    QTest::newRow("under it") << QRect(470, 250, 500, 400) << true << true;
    // This frame spans x 100 to 599 and y 100 to 499, so it meets the always-on-top window's x 500
    // to 919 and y 260 to 639 in the strip x 500 to 599, y 260 to 499.
    QTest::newRow("partly under it") << QRect(100, 100, 500, 400) << true << true;
    // This frame ends at x 299 and y 199, short of the always-on-top window's corner at (500,
    // 260).
    QTest::newRow("clear of it") << QRect(0, 0, 300, 200) << true << false;
    // Same frame as the first row, but the always-on-top window is hidden, so a hidden window
    // never counts as covering.
    QTest::newRow("where it was, now hidden") << QRect(470, 250, 500, 400) << false << false;
}

void TestForegroundWindow::keptOnTopOnlyWhileAnAlwaysOnTopWindowCoversIt()
{
    QFETCH(QRect, frame);
    QFETCH(bool, alwaysOnTopShown);
    QFETCH(bool, onTop);
    QWindow setup;
    setup.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setup.setGeometry(500, 260, 420, 380);
    setup.setVisible(alwaysOnTopShown);
    QWindow window;
    window.setGeometry(frame);
    // Shown twice: the second time after being hidden while the always-on-top window is away.
    ForegroundWindow::show(window);
    QVERIFY(window.isVisible());
    QCOMPARE(window.flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    window.hide();
    setup.hide();
    ForegroundWindow::show(window);
    // Even where the first show set the flag, this show clears it because nothing covers the
    // window now.
    QVERIFY(!window.flags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestForegroundWindow::minimisedWindowComesBack()
{
    QWindow window;
    window.setGeometry(0, 0, 300, 200);
    window.showMinimized();
    ForegroundWindow::show(window);
    QVERIFY(window.isVisible());
    // windowState is a set of flags, so the minimised bit is tested with a mask.
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
}

QTEST_MAIN(TestForegroundWindow)
#include "TestForegroundWindow.moc"
