/*
 * Drives a PopupDismissal that init sets up with a popup window and an anchor item in a separate
 * host window, and checks with a signal spy when it emits dismissed. A table decides mouse presses
 * inside the popup, outside it, on the host and on the anchor. Escape dismisses while another key
 * does not, and once the popup is hidden a press on the host is ignored. Each test gets new
 * windows and a new dismissal, and cleanup destroys them again.
 */
#include "PopupDismissal.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

class TestPopupDismissal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pressesDecide_data();
    void pressesDecide();
    void escapeDismisses();
    void aHiddenPopupHearsNothing();

private:
    std::unique_ptr<QQuickWindow> m_host;
    QQuickItem *m_anchor = nullptr;
    std::unique_ptr<QWindow> m_popup;
    std::unique_ptr<PopupDismissal> m_dismissal;
};

void TestPopupDismissal::init()
{
    m_host = std::make_unique<QQuickWindow>();
    m_host->setGeometry(100, 100, 200, 240);
    // Parented to the content item, the anchor is deleted with the host window, so no member owns
    // it.
    m_anchor = new QQuickItem(m_host->contentItem());
    m_anchor->setPosition(QPointF(8, 8));
    m_anchor->setSize(QSizeF(80, 30));
    m_host->show();
    m_popup = std::make_unique<QWindow>();
    // Qt::Popup makes the window receive presses made outside it, which the grab row relies on.
    m_popup->setFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_popup->setGeometry(100, 150, 190, 200);
    m_dismissal = std::make_unique<PopupDismissal>();
    m_dismissal->setWindow(m_popup.get());
    m_dismissal->setAnchor(m_anchor);
    m_popup->show();
    // Presses are sent only once the popup is on screen; otherwise init fails.
    QVERIFY(QTest::qWaitForWindowExposed(m_popup.get()));
}

void TestPopupDismissal::cleanup()
{
    // The dismissal goes first, before the popup window and the host holding the anchor it was
    // given.
    m_dismissal.reset();
    m_popup.reset();
    m_host.reset();
}

void TestPopupDismissal::pressesDecide_data()
{
    QTest::addColumn<bool>("onPopup");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("dismissed");

    QTest::newRow("inside the popup") << true << QPoint(50, 50) << false;
    // The point lies outside the popup's 190 x 200 area, yet is sent to the popup window, as its
    // grab would deliver it.
    QTest::newRow("outside, caught by the grab") << true << QPoint(-20, 300) << true;
    QTest::newRow("on the host window") << false << QPoint(150, 150) << true;
    // (20, 20) in the host falls inside the anchor's 8 to 88 by 8 to 38 area, so the press is left
    // to the anchor and not counted.
    QTest::newRow("on the anchor, left to it") << false << QPoint(20, 20) << false;
}

void TestPopupDismissal::pressesDecide()
{
    QFETCH(bool, onPopup);
    QFETCH(QPoint, position);
    QFETCH(bool, dismissed);
    QSignalSpy spy(m_dismissal.get(), &PopupDismissal::dismissed);
    // The position is in the chosen window's own coordinates.
    QTest::mousePress(onPopup ? m_popup.get() : static_cast<QWindow *>(m_host.get()), Qt::LeftButton, {}, position);
    QCOMPARE(spy.count(), dismissed ? 1 : 0);
}

void TestPopupDismissal::escapeDismisses()
{
    QSignalSpy spy(m_dismissal.get(), &PopupDismissal::dismissed);
    QTest::keyClick(m_popup.get(), Qt::Key_Space);
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(m_popup.get(), Qt::Key_Escape);
    QCOMPARE(spy.count(), 1);
}

void TestPopupDismissal::aHiddenPopupHearsNothing()
{
    // Hiding alone must stop the dismissal from reacting; it keeps its window and anchor.
    m_popup->hide();
    QSignalSpy spy(m_dismissal.get(), &PopupDismissal::dismissed);
    QTest::mousePress(m_host.get(), Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestPopupDismissal)
#include "TestPopupDismissal.moc"
