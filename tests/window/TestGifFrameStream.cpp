/*
 * Checks GifFrameStream, which decodes a GIF into frames sized to a clip's shown size and shares
 * them with a FrameCache. Taker drives a stream: it polls take() and sleeps on a condition
 * variable between polls, woken by the stream's callback. initTestCase writes two unreadable files
 * into a temporary directory. The other cases write real GIFs through MediaFixtures and check
 * frame size, format and duration, looping until the cache holds the clip, streaming on when it
 * cannot, and failing without using cache space.
 */
#include "FrameCache.h"
#include "GifFrameStream.h"
#include "MediaFixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>

class TestGifFrameStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void framesFitTheShownSize_data();
    void framesFitTheShownSize();
    void loopsPastTheEndUntilTheCacheHoldsTheClip();
    void clipOverTheBudgetKeepsStreaming();
    void unreadableFileFails_data();
    void unreadableFileFails();

private:
    // Holds the fixture files for the whole test case; the directory goes away with the object.
    QTemporaryDir m_dir;
};

namespace {
// Takes frames from a stream, waiting for the decoding thread's signal.
class Taker
{
public:
    // m_stream is declared after the mutex, condition variable and flag, so they are built before
    // the stream's callback can call wake() and destroyed after the stream.
    Taker(FrameCache &cache, const FrameCache::Clip &clip)
        : m_stream(cache, clip, 0, [this] { wake(); })
    {
    }

    std::optional<GifFrameStream::Output> next()
    {
        // Up to 500 waits of 20 ms, about ten seconds, before giving up with nullopt.
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (std::optional<GifFrameStream::Output> output = m_stream.take())
                return output;
            // Nothing was ready; after a failure or completion no more output will come, so
            // waiting would only time out.
            if (m_stream.hasFailed() || m_stream.isComplete())
                return std::nullopt;
            std::unique_lock lock(m_mutex);
            // The predicate clears the flag as it reads it, so each signal is used once. A signal
            // sent between take() and this wait is not lost, because the flag stays set until
            // read.
            m_woken.wait_for(lock, std::chrono::milliseconds(20), [this] { return std::exchange(m_signalled, false); });
        }
        return std::nullopt;
    }

    GifFrameStream &stream() { return m_stream; }

private:
    // The flag is set under the lock before notifying, so a waiter checking the predicate cannot
    // miss it.
    void wake()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_signalled = true;
        }
        m_woken.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_signalled = false;
    GifFrameStream m_stream;
};

FrameCache::Clip clip(const QString &path, QSize size)
{
    return {path, QDateTime::fromSecsSinceEpoch(1000), size};
}
} // namespace

void TestGifFrameStream::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TestFiles::write(m_dir.filePath(QStringLiteral("broken.gif")), "GIF89a broken");
    TestFiles::write(m_dir.filePath(QStringLiteral("text.gif")), "not a picture at all");
}

void TestGifFrameStream::framesFitTheShownSize_data()
{
    // canvas is the size written into the file, shown the size asked for, and frame the size
    // expected back.
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("the view's own size") << QSize(200, 200) << QSize(200, 200) << QSize(200, 200);
    QTest::newRow("one pixel more") << QSize(201, 201) << QSize(200, 200) << QSize(200, 200);
    // A canvas smaller than the shown size is scaled up to fill it.
    QTest::newRow("one pixel less") << QSize(199, 199) << QSize(200, 200) << QSize(200, 200);
    // Aspect ratio is kept: 333x111 into 151x151 gives width 151 and height 111 * 151 / 333 =
    // 50.3, so 50.
    QTest::newRow("odd sizes") << QSize(333, 111) << QSize(151, 151) << QSize(151, 50);
    // 1920 tall into 300 gives width 1080 * 300 / 1920 = 168.75, expected as 168, so the width is
    // rounded down.
    QTest::newRow("a phone's portrait") << QSize(1080, 1920) << QSize(300, 300) << QSize(168, 300);
}

void TestGifFrameStream::framesFitTheShownSize()
{
    QFETCH(QSize, canvas);
    QFETCH(QSize, shown);
    QFETCH(QSize, frame);
    const QString path = m_dir.filePath(QStringLiteral("%1x%2.gif").arg(canvas.width()).arg(canvas.height()));
    // The two values line up with the durations checked below: 3 becomes 30 ms, and 0 becomes 100
    // ms.
    QVERIFY(MediaFixtures::writeGif(path, canvas.width(), canvas.height(), {3, 0}));
    FrameCache cache(64 * 1024 * 1024);
    Taker taker(cache, clip(path, shown));

    for (int index = 0; index < 2; ++index) {
        const std::optional<GifFrameStream::Output> output = taker.next();
        QVERIFY(output);
        QCOMPARE(output->index, index);
        QCOMPARE(output->frame.image.size(), frame);
        QCOMPARE(output->frame.image.format(), QImage::Format_ARGB32_Premultiplied);
        // A delay of 0 would spin; it shows for a tenth of a second, as in browsers.
        QCOMPARE(output->frame.durationMs, index == 0 ? 30 : 100);
    }
    // After both frames are taken, the stream reports the file's frame count of 2.
    QCOMPARE(taker.stream().frameCount(), 2);
}

void TestGifFrameStream::loopsPastTheEndUntilTheCacheHoldsTheClip()
{
    const QString path = m_dir.filePath(QStringLiteral("once.gif"));
    // No loop extension: a browser shows it once; a cat goes on.
    QVERIFY(MediaFixtures::writeRawGif(path, 4, 4,
                                       {{0, 0, 4, 4, std::vector<GifPixelType>(16, 1), DISPOSAL_UNSPECIFIED, 2},
                                        {0, 0, 4, 4, std::vector<GifPixelType>(16, 2), DISPOSAL_UNSPECIFIED, 2}},
                                       false));
    // A 4x4 GIF with two frames of colour indices 1 and 2, shown at 8x8; a megabyte easily holds
    // both.
    FrameCache cache(1024 * 1024);
    Taker taker(cache, clip(path, QSize(8, 8)));
    QCOMPARE(taker.next()->index, 0);
    QCOMPARE(taker.next()->frame.image.pixelColor(4, 4), QColor(Qt::green));
    // Once the cache holds the whole clip, the stream ends instead of looping past the last frame.
    QVERIFY(!taker.next());
    QVERIFY(taker.stream().isComplete());
    QVERIFY(cache.isComplete(clip(path, QSize(8, 8))));
    // Frame 0 comes back from the cache, not the stream.
    QCOMPARE(cache.frame(clip(path, QSize(8, 8)), 0).image.pixelColor(4, 4), QColor(Qt::red));
}

void TestGifFrameStream::clipOverTheBudgetKeepsStreaming()
{
    const QString path = m_dir.filePath(QStringLiteral("long.gif"));
    QVERIFY(MediaFixtures::writeGif(path, 40, 40, {2, 2, 2, 2}));
    // Room for two of the four frames: the stream decodes the file again and again.
    FrameCache cache(2 * 40 * 40 * 4);
    Taker taker(cache, clip(path, QSize(40, 40)));
    QList<int> indices;
    for (int shown = 0; shown < 10; ++shown) {
        const std::optional<GifFrameStream::Output> output = taker.next();
        QVERIFY(output);
        indices.append(output->index);
    }
    // Indices wrap from 3 to 0 twice, so the stream read the file from the start again each time.
    QCOMPARE(indices, (QList<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    QVERIFY(!taker.stream().isComplete());
    QVERIFY(cache.usedBytes() <= 2 * 40 * 40 * 4);
}

void TestGifFrameStream::unreadableFileFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing.gif");
    QTest::newRow("broken") << QStringLiteral("broken.gif");
    QTest::newRow("no GIF") << QStringLiteral("text.gif");
    // A path to the temporary directory itself rather than a file.
    QTest::newRow("a folder") << QStringLiteral(".");
}

void TestGifFrameStream::unreadableFileFails()
{
    QFETCH(QString, name);
    FrameCache cache(1024 * 1024);
    Taker taker(cache, clip(m_dir.filePath(name), QSize(40, 40)));
    QVERIFY(!taker.next());
    QVERIFY(taker.stream().hasFailed());
    // A failed stream leaves nothing in the cache.
    QCOMPARE(cache.usedBytes(), 0);
}

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestGifFrameStream)
#include "TestGifFrameStream.moc"
