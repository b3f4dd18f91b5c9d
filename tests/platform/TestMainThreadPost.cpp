/*
 * Checks three behaviours across threads. Blocks posted from a worker thread through a
 * MainThreadPost run on the thread running the test, in the order they were posted. A block posted
 * for a receiver that is destroyed before it runs does not run. Console::printLine called from
 * eight threads at once leaves each line whole in the captured standard output.
 */
#include "Console.h"
#include "MainThreadPost.h"
#include "StdoutCapture.h"

#include <QTest>
#include <QThread>

#include <memory>
#include <thread>
#include <vector>

class TestMainThreadPost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocksRunOnTheMainThreadInOrder();
    void blocksOfAGoneReceiverAreDropped();
    void consoleLinesOfThreadsStayWhole();
};

void TestMainThreadPost::blocksRunOnTheMainThreadInOrder()
{
    QObject receiver;
    const MainThreadPost post(&receiver);
    QList<int> ran;
    QList<QThread *> threads;
    // The worker captures the post handle by value and both lists by reference; the lists are
    // touched only inside the posted blocks, which must run on the main thread.
    std::thread worker([post, &ran, &threads] {
        for (int i = 0; i < 100; ++i)
            post([i, &ran, &threads] {
                ran.append(i);
                threads.append(QThread::currentThread());
            });
    });
    // Joining first queues all 100 blocks before the wait; QTRY_COMPARE then spins the event loop
    // until they have run, and fails on timeout.
    worker.join();
    QTRY_COMPARE(ran.size(), 100);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(ran.at(i), i);
    // All 100 entries must name the thread running this test, none the worker.
    QCOMPARE(threads.count(QThread::currentThread()), 100);
}

void TestMainThreadPost::blocksOfAGoneReceiverAreDropped()
{
    auto receiver = std::make_unique<QObject>();
    const MainThreadPost post(receiver.get());
    bool ran = false;
    std::thread([post, &ran] { post([&ran] { ran = true; }); }).join();
    // The receiver goes while its block is still waiting, because no event loop has run since the
    // post.
    receiver.reset();

    bool later = false;
    QObject other;
    const MainThreadPost postToOther(&other);
    // A block for a live receiver serves as a marker: the test counts on it running only after the
    // first block would have had its turn.
    postToOther([&later] { later = true; });
    QTRY_VERIFY(later);
    QVERIFY(!ran);
}

void TestMainThreadPost::consoleLinesOfThreadsStayWhole()
{
    StdoutCapture capture;
    const QString line = QStringLiteral("⚠️ ") + QString(200, QLatin1Char('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&line] {
            for (int i = 0; i < 50; ++i)
                Console::printLine(line);
        });
    for (std::thread &thread : threads)
        thread.join();
    // 8 threads times 50 lines gives exactly 400 intact copies, and 400 lines in all means no line
    // was split or merged with another.
    QCOMPARE(capture.count(line), 400);
    QCOMPARE(capture.lines().size(), 400);
}

QTEST_GUILESS_MAIN(TestMainThreadPost)
#include "TestMainThreadPost.moc"
