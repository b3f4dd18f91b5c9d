/*
 * Checks FrameCache, which keeps decoded frames under a byte budget, keyed by a clip's path,
 * modification time and shown size plus a frame index. Each test sets a budget, stores frames with
 * insert(clip, index, count, frame) and reads them back with frame(), where a null image means
 * nothing is kept. usedBytes, isComplete and frameCount report the cache's state. Budgets are set
 * in multiples of one picture's sizeInBytes, so each case counts whole frames.
 */
#include "FrameCache.h"

#include <QTest>

class TestFrameCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsFramesPerClipAndSize();
    void givesWayToTheNewestClip();
    void clipLargerThanTheBudgetIsNotKept();
    void tellsWhenAClipIsComplete();
    void takesRoomOnlyForTheFramesKept();
};

namespace {
// A 20-pixel side at four bytes a pixel gives 20 * 20 * 4 = 1600 bytes, the cost of one frame in
// the tests below.
QImage picture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

FrameCache::Frame frame(int side, int durationMs = 0)
{
    return {picture(side), durationMs};
}

// Every clip gets the same modification time, so two clips differ only by path or size unless a
// test moves the time.
FrameCache::Clip clip(const QString &path, int side)
{
    return {path, QDateTime::fromSecsSinceEpoch(1000), QSize(side, side)};
}
} // namespace

void TestFrameCache::keepsFramesPerClipAndSize()
{
    FrameCache cache(1024 * 1024);
    // Index 3 of a clip that has 10 frames, shown for 70 ms.
    cache.insert(clip("a.gif", 20), 3, 10, frame(20, 70));

    QCOMPARE(cache.frame(clip("a.gif", 20), 3).image.size(), QSize(20, 20));
    QCOMPARE(cache.frame(clip("a.gif", 20), 3).durationMs, 70);
    QVERIFY(cache.frame(clip("a.gif", 20), 4).image.isNull());
    // Index 10 is one past the last frame of a 10-frame clip.
    QVERIFY(cache.frame(clip("a.gif", 20), 10).image.isNull());
    QVERIFY(cache.frame(clip("a.gif", 40), 3).image.isNull());
    QVERIFY(cache.frame(clip("b.gif", 20), 3).image.isNull());
    // Same path and size, but the file changed a second later: it counts as another clip, so the
    // old frame does not answer for it.
    FrameCache::Clip rewritten = clip("a.gif", 20);
    rewritten.modified = rewritten.modified.addSecs(1);
    QVERIFY(cache.frame(rewritten, 3).image.isNull());
    // One stored frame costs exactly one picture's bytes.
    QCOMPARE(cache.usedBytes(), picture(20).sizeInBytes());
}

void TestFrameCache::givesWayToTheNewestClip()
{
    const qint64 frameBytes = picture(20).sizeInBytes();
    // Room for four frames, filled by two clips of two frames each; the fifth insert has to push
    // something out.
    FrameCache cache(4 * frameBytes);
    for (int index = 0; index < 2; ++index) {
        cache.insert(clip("old.json", 20), index, 2, frame(20));
        cache.insert(clip("used.mp4", 20), index, 2, frame(20));
    }
    // The test expects old.json, not used.mp4, to give up its frames when new.gif arrives.
    QVERIFY(!cache.frame(clip("used.mp4", 20), 0).image.isNull());

    cache.insert(clip("new.gif", 20), 0, 2, frame(20));

    QVERIFY(cache.frame(clip("old.json", 20), 0).image.isNull());
    QVERIFY(!cache.frame(clip("used.mp4", 20), 1).image.isNull());
    QVERIFY(!cache.frame(clip("new.gif", 20), 0).image.isNull());
    QVERIFY(cache.usedBytes() <= 4 * frameBytes);
}

void TestFrameCache::clipLargerThanTheBudgetIsNotKept()
{
    const qint64 frameBytes = picture(20).sizeInBytes();
    // Room for two of the four frames inserted below.
    FrameCache cache(2 * frameBytes);
    for (int index = 0; index < 4; ++index)
        cache.insert(clip("long.json", 20), index, 4, frame(20));

    QVERIFY(cache.usedBytes() <= 2 * frameBytes);
    QVERIFY(!cache.frame(clip("long.json", 20), 0).image.isNull());
    QVERIFY(cache.frame(clip("long.json", 20), 3).image.isNull());
    // Frames 2 and 3 never fit, so the clip cannot be complete.
    QVERIFY(!cache.isComplete(clip("long.json", 20)));
    // A 40-pixel frame costs 6400 bytes against a 3200-byte budget, so it is not stored at all.
    cache.insert(clip("huge.json", 40), 0, 1, frame(40));
    QVERIFY(cache.frame(clip("huge.json", 40), 0).image.isNull());
}

void TestFrameCache::tellsWhenAClipIsComplete()
{
    FrameCache cache(1024 * 1024);
    QVERIFY(!cache.isComplete(clip("a.gif", 20)));
    QCOMPARE(cache.frameCount(clip("a.gif", 20)), 0);
    // Inserting index 1 of 2 makes the count known, but the clip stays incomplete until index 0
    // arrives.
    cache.insert(clip("a.gif", 20), 1, 2, frame(20));
    QVERIFY(!cache.isComplete(clip("a.gif", 20)));
    QCOMPARE(cache.frameCount(clip("a.gif", 20)), 2);
    cache.insert(clip("a.gif", 20), 0, 2, frame(20));
    QVERIFY(cache.isComplete(clip("a.gif", 20)));

    // A clip decoded anew with another length starts over instead of mixing both.
    cache.insert(clip("a.gif", 20), 0, 3, frame(20));
    QCOMPARE(cache.frameCount(clip("a.gif", 20)), 3);
    QVERIFY(!cache.isComplete(clip("a.gif", 20)));
    // Only the frame just inserted remains, so the two frames of the 2-frame decode were dropped.
    QCOMPARE(cache.usedBytes(), picture(20).sizeInBytes());
}

void TestFrameCache::takesRoomOnlyForTheFramesKept()
{
    // A 1 KB Lottie file can claim almost two billion frames; only the frames drawn take room.
    FrameCache cache(1024 * 1024);
    const int claimed = 1'800'000'000;
    cache.insert(clip("long.json", 20), 0, claimed, frame(20));
    cache.insert(clip("long.json", 20), claimed - 1, claimed, frame(20));

    QCOMPARE(cache.frameCount(clip("long.json", 20)), claimed);
    QVERIFY(!cache.frame(clip("long.json", 20), claimed - 1).image.isNull());
    QVERIFY(cache.frame(clip("long.json", 20), 1).image.isNull());
    QVERIFY(!cache.isComplete(clip("long.json", 20)));
    // Two frames stored, whatever count is claimed: memory follows the frames kept, not the clip's
    // length.
    QCOMPARE(cache.usedBytes(), 2 * picture(20).sizeInBytes());
}

QTEST_MAIN(TestFrameCache)
#include "TestFrameCache.moc"
