/*
 * Checks how video clips become lists of ready-scaled pictures and how a store shares those
 * decodes between views. initTestCase writes every fixture once into a temporary directory: a
 * quarter-turned phone clip, a twelve-frame clip, two square clips, junk bytes, a PNG and a FIFO,
 * each under an .mp4 name and found again through path(). The decoder cases call
 * VideoClipDecoder::decode directly and read the returned clip's frames, start times and loop
 * length, and the plan cases call VideoClipPlan::make alone. The store cases go through
 * VideoClipStore over a FrameCache, whose callbacks arrive later, so they wait with the QTRY
 * macros.
 */
#include "MediaFixtures.h"
#include "VideoClipDecoder.h"
#include "VideoClipPlan.h"
#include "VideoClipStore.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// A phone's picture as stored: landscape, red on the left and blue on the right, a band of the
// frame's index colour in the middle.
QImage storedPicture(QSize size, int index)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    // The band covers 2/5 to 3/5 of the width (768 to 1152 at 1920) in hue index × 40 mod 360:
    // frame 0 is red there and frame 1 is hue 40, so neighbouring frames differ in the middle
    // while the red and blue halves stay put.
    painter.fillRect(size.width() * 2 / 5, 0, size.width() / 5, size.height(), QColor::fromHsv(index * 40 % 360, 255, 255));
    return image;
}

bool near(QColor actual, QColor expected)
{
    // Each channel must lie within 39 of the expected one: enough for the encoder's drift, far too
    // little for red to pass as blue.
    return qAbs(actual.red() - expected.red()) < 40 && qAbs(actual.green() - expected.green()) < 40
        && qAbs(actual.blue() - expected.blue()) < 40;
}

// Stays false for the whole run. decode takes the flag by reference, an atomic not being copyable,
// so every decode meant to finish shares this one; stopsWhenCancelled passes its own, set to true.
std::atomic_bool notCancelled{false};
} // namespace

class TestVideoClipDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void decodesARotatedPhoneClipUprightAtTheViewsSize();
    void keepsEveryFrameWithItsTime();
    void decodesAtTheClipsOwnSizeAtMost_data();
    void decodesAtTheClipsOwnSizeAtMost();
    void staysWithinItsBudget();
    void plansClipsSharpAndAtTheirRate_data();
    void plansClipsSharpAndAtTheirRate();
    void refusesWhatIsNoPlayableClip_data();
    void refusesWhatIsNoPlayableClip();
    void stopsWhenCancelled();

    void storeDecodesEachClipOnceForAllViews();
    void storeHandsOverTheFirstPictureBeforeTheWholeClip();
    void storeKeepsClipsWithinItsBudget();
    void storeCallsNoCancelledRequest();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Lives as long as the test object, so what initTestCase writes is there for every case and
    // goes with the directory at the end.
    QTemporaryDir m_dir;
};

void TestVideoClipDecoder::initTestCase()
{
    // Four 1920x1080 pictures from storedPicture, with 90 and 30 given to the writer; the cases
    // below read it as a quarter-turned clip at 30 frames a second, about 33.3 ms a frame.
    QVERIFY(MediaFixtures::writeClip(path(QStringLiteral("phone.mp4")),
                                     {1920, 1080, 4, 90, 30, {1, 1}, "libx264",
                                      [](int index) { return storedPicture(QSize(1920, 1080), index); }}));
    // Twelve 64x64 frames; the timing case expects frame 6 at 200 ms and a 400 ms loop, 33.3 ms a
    // frame.
    QVERIFY(MediaFixtures::writeMp4(path(QStringLiteral("twelve.mp4")), 64, 64, 12));
    for (const int side : {200, 150})
        QVERIFY(MediaFixtures::writeMp4(path(QStringLiteral("square%1.mp4").arg(side)), side, side, 3));
    // 4096 bytes of 'x': a file with content but no container a decoder can open.
    TestFiles::write(path(QStringLiteral("broken.mp4")), QByteArray(4096, 'x'));
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A real PNG under an .mp4 name, so refusing it must rest on the content, not the extension.
    QVERIFY(picture.save(path(QStringLiteral("picture.mp4")), "PNG"));
    // A FIFO no process writes to: opening it for reading waits for a writer, which the time limit
    // in refusesWhatIsNoPlayableClip watches for.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("idle.mp4"))).constData(), 0600), 0);
}

// A 1080x1920 phone clip, stored landscape with a quarter turn, into a 200-pixel cat with
// rounded corners.
void TestVideoClipDecoder::decodesARotatedPhoneClipUprightAtTheViewsSize()
{
    const VideoClipDecoder::Result result =
        VideoClipDecoder::decode(path(QStringLiteral("phone.mp4")), QSize(200, 200), 20, notCancelled);
    QVERIFY2(result.clip, qPrintable(result.error));
    QCOMPARE(result.clip->frames.size(), 4);
    const QImage first = result.clip->frames.constFirst();
    // The upright clip is 1080x1920, cropped and scaled to fill the 200x200 view rather than
    // letterboxed.
    QCOMPARE(first.size(), QSize(200, 200));
    // After the quarter turn the stored picture's red left half is on top and its blue right half
    // at the bottom, five pixels in from each edge.
    QVERIFY2(near(first.pixelColor(100, 5), Qt::red), qPrintable(first.pixelColor(100, 5).name()));
    QVERIFY2(near(first.pixelColor(100, 194), Qt::blue), qPrintable(first.pixelColor(100, 194).name()));
    // With 20 passed, the corners are transparent while the middle of the top edge stays opaque:
    // the corners are cut, the edge between them is not.
    QCOMPARE(first.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(first.pixelColor(199, 199).alpha(), 0);
    QCOMPARE(first.pixelColor(100, 0).alpha(), 255);
    // bytes counts pixel data only: four frames of 200 × 200 × 4 = 160000 bytes, 640000 in all.
    QCOMPARE(result.clip->bytes, 4 * first.sizeInBytes());
    // Each frame its own picture.
    QVERIFY(result.clip->frames.at(1).pixelColor(100, 100) != first.pixelColor(100, 100));
}

void TestVideoClipDecoder::keepsEveryFrameWithItsTime()
{
    const VideoClipDecoder::Result result =
        VideoClipDecoder::decode(path(QStringLiteral("twelve.mp4")), QSize(40, 40), 0, notCancelled);
    QVERIFY2(result.clip, qPrintable(result.error));
    const DecodedVideoClip &clip = *result.clip;
    QCOMPARE(clip.frames.size(), 12);
    QCOMPARE(clip.startsMs.constFirst(), 0);
    // Frame 6 starts 6 × 33.3 = 200 ms in; the tolerances allow for times kept as whole
    // milliseconds.
    QVERIFY(qAbs(clip.startsMs.at(6) - 200) <= 1);
    // The loop is the whole clip, 12 × 33.3 = 400 ms, so the last frame keeps its full duration.
    QVERIFY(qAbs(clip.loopMs - 400) <= 2);
    QCOMPARE(clip.frameAt(0), 0);
    QCOMPARE(clip.frameAt(clip.startsMs.at(5)), 5);
    // frameAt picks the frame whose start a time has passed: 399 ms is still frame 11.
    QCOMPARE(clip.frameAt(clip.loopMs - 1), 11);
    // Times wrap at loopMs: 400 ms is frame 0 again, and 3 × 400 plus frame 7's start is frame 7.
    QCOMPARE(clip.frameAt(clip.loopMs), 0);
    QCOMPARE(clip.frameAt(3 * clip.loopMs + clip.startsMs.at(7)), 7);
}

// The clip's size against the view's: exact, a pixel either way, odd; and a view no allocation
// could hold (a stored window size of 32000), which gets the clip's own pictures.
void TestVideoClipDecoder::decodesAtTheClipsOwnSizeAtMost_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("pictures");
    QTest::newRow("clip of the view's size") << "square200.mp4" << QSize(200, 200) << QSize(200, 200);
    // The clip is not enlarged: a 201 view still gets 200 pictures, while a 199 view gets 199.
    QTest::newRow("a view a pixel larger") << "square200.mp4" << QSize(201, 201) << QSize(200, 200);
    QTest::newRow("a view a pixel smaller") << "square200.mp4" << QSize(199, 199) << QSize(199, 199);
    QTest::newRow("odd view") << "square150.mp4" << QSize(75, 75) << QSize(75, 75);
    // Odd, unequal sides from a square clip: the pictures take the view's exact size, cropped to
    // fill it.
    QTest::newRow("odd, not square") << "square150.mp4" << QSize(37, 41) << QSize(37, 41);
    QTest::newRow("huge view") << "square200.mp4" << QSize(32000, 32000) << QSize(200, 200);
}

void TestVideoClipDecoder::decodesAtTheClipsOwnSizeAtMost()
{
    QFETCH(QString, clip);
    QFETCH(QSize, view);
    QFETCH(QSize, pictures);
    const VideoClipDecoder::Result result = VideoClipDecoder::decode(path(clip), view, 20, notCancelled);
    QVERIFY2(result.clip, qPrintable(result.error));
    // Three frames from each square clip, whatever the size asked for.
    QCOMPARE(result.clip->frames.size(), 3);
    for (const QImage &frame : result.clip->frames)
        QCOMPARE(frame.size(), pictures);
}

void TestVideoClipDecoder::staysWithinItsBudget()
{
    // 200 × 200 × 4 = 160000 bytes for one 32-bit picture at the view's size.
    const qint64 frameBytes = 200 * 200 * 4;
    // Two of the four frames fit: every other one goes, each kept one shown for two frames' time.
    const VideoClipDecoder::Result result =
        VideoClipDecoder::decode(path(QStringLiteral("phone.mp4")), QSize(200, 200), 0, notCancelled, 2 * frameBytes);
    QVERIFY2(result.clip, qPrintable(result.error));
    QCOMPARE(result.clip->frames.constFirst().size(), QSize(200, 200));
    QVERIFY(result.clip->bytes <= 2 * frameBytes);
    QCOMPARE(result.clip->frames.size(), 2);
    // The second kept picture is the clip's frame 2, starting at 2 × 33.3 = 67 ms.
    QVERIFY(qAbs(result.clip->startsMs.at(1) - 67) <= 1);
    // The loop still spans all four frames, 4 × 33.3 = 133 ms, so the thinned clip plays at its
    // own speed.
    QVERIFY(qAbs(result.clip->loopMs - 133) <= 2);
}

// The bundled clips (3 s of 512x512 at 30 frames a second) at every size button and at scale 2
// keep every frame at the view's size; a long clip leaves out frames before it gets blurred.
void TestVideoClipDecoder::plansClipsSharpAndAtTheirRate_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("stride");
    const QSize bundled(512, 512);
    QTest::newRow("bundled, 200 px") << bundled << 3.0 << 30.0 << QSize(200, 200) << QSize(200, 200) << 1;
    QTest::newRow("bundled, scale 2") << bundled << 3.0 << 30.0 << QSize(400, 400) << QSize(400, 400) << 1;
    // A view of 800 on a 512 clip gets 512: the plan does not enlarge.
    QTest::newRow("bundled, 400 size at scale 2") << bundled << 3.0 << 30.0 << QSize(800, 800) << bundled << 1;
    QTest::newRow("bundled, wide tile") << bundled << 3.0 << 30.0 << QSize(480, 360) << QSize(480, 360) << 1;
    QTest::newRow("smaller than the view") << QSize(150, 150) << 3.0 << 30.0 << QSize(400, 400) << QSize(150, 150) << 1;
    // A rate of 0 counts as 30 frames a second, as the check below assumes.
    QTest::newRow("no frame rate given") << bundled << 3.0 << 0.0 << QSize(400, 400) << QSize(400, 400) << 1;
    // 18000 frames at 30 a second: a stride of 29 keeps 621, at 160000 bytes each 99360000 bytes,
    // which the check below sets against the budget.
    QTest::newRow("ten minutes, 200 px") << bundled << 600.0 << 30.0 << QSize(200, 200) << QSize(200, 200) << 29;
    // At 400 pixels the stride is 30, keeping 600 frames, with the size also cut to 204: 600 × 204
    // × 204 × 4 = 99878400 bytes.
    QTest::newRow("ten minutes, scale 2") << bundled << 600.0 << 30.0 << QSize(400, 400) << QSize(204, 204) << 30;
}

void TestVideoClipDecoder::plansClipsSharpAndAtTheirRate()
{
    QFETCH(QSize, source);
    QFETCH(double, seconds);
    QFETCH(double, rate);
    QFETCH(QSize, view);
    const VideoClipPlan plan =
        VideoClipPlan::make(source, seconds, rate, view, VideoClipDecoder::DefaultBudgetBytes);
    QTEST(plan.size, "size");
    QTEST(plan.stride, "stride");
    // Every stride-th frame from frame 0 is kept, so the count rounds up: 3 s at 30 is 90 frames,
    // all kept at stride 1; 18000 at stride 29 is 621.
    const double kept = std::ceil(std::round(seconds * (rate > 0 ? rate : 30.0)) / plan.stride);
    // Four bytes a pixel, as for the decoded pictures; each row's plan must fit the budget, not
    // just match the expected size and stride.
    QVERIFY(kept * 4 * plan.size.width() * plan.size.height() <= VideoClipDecoder::DefaultBudgetBytes);
}

void TestVideoClipDecoder::refusesWhatIsNoPlayableClip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.mp4";
    QTest::newRow("not a video") << "broken.mp4";
    QTest::newRow("a picture") << "picture.mp4";
    QTest::newRow("a folder") << ".";
    // A FIFO once hung the start-up when a skin's idle.mp4 was one.
    QTest::newRow("a FIFO") << "idle.mp4";
}

void TestVideoClipDecoder::refusesWhatIsNoPlayableClip()
{
    QFETCH(QString, name);
    QElapsedTimer clock;
    clock.start();
    const VideoClipDecoder::Result result = VideoClipDecoder::decode(path(name), QSize(100, 100), 0, notCancelled);
    // Refusal means no clip and an error to report, unlike a cancelled decode, which has neither.
    QVERIFY(!result.clip);
    QVERIFY(!result.error.isEmpty());
    // Five seconds bounds every row; for the FIFO it means decode returned instead of waiting for
    // a writer.
    QVERIFY(clock.elapsed() < 5000);
}

void TestVideoClipDecoder::stopsWhenCancelled()
{
    std::atomic_bool cancelled{true};
    const VideoClipDecoder::Result result =
        VideoClipDecoder::decode(path(QStringLiteral("twelve.mp4")), QSize(40, 40), 0, cancelled);
    QVERIFY(!result.clip);
    // An empty error is how a caller tells a cancellation from a failure.
    QVERIFY(result.error.isEmpty());
}

void TestVideoClipDecoder::storeDecodesEachClipOnceForAllViews()
{
    FrameCache cache;
    VideoClipStore store(cache);
    std::shared_ptr<const DecodedVideoClip> first;
    std::shared_ptr<const DecodedVideoClip> second;
    const QString clip = path(QStringLiteral("twelve.mp4"));
    // A non-zero id means the clip was not at hand and will arrive later through the callback.
    QVERIFY(store.request(clip, QSize(40, 40), 8, [&](auto decoded, const QString &) { first = decoded; }) != 0);
    QVERIFY(store.request(clip, QSize(40, 40), 8, [&](auto decoded, const QString &) { second = decoded; }) != 0);
    // Same file, size and 8: the second request joins the first decode rather than starting one.
    QCOMPARE(store.decodesUnderWay(), 1);
    QTRY_VERIFY(first && second);
    // Both views got the very same decoded clip, one shared pointer.
    QCOMPARE(first, second);

    // Kept: handed over at once. Another shape is another decode.
    std::shared_ptr<const DecodedVideoClip> third;
    // 0 means the callback already ran inside request: third is compared straight away, with no
    // wait.
    QCOMPARE(store.request(clip, QSize(40, 40), 8, [&](auto decoded, const QString &) { third = decoded; }), 0u);
    QCOMPARE(third, first);
    // 0 in place of 8 is a different shape, so a new decode starts; the earlier one has finished,
    // leaving one under way.
    QVERIFY(store.request(clip, QSize(40, 40), 0, [](auto, const QString &) {}) != 0);
    QCOMPARE(store.decodesUnderWay(), 1);

    QString error;
    // A failed decode still calls back, with the error in the second argument.
    store.request(path(QStringLiteral("broken.mp4")), QSize(40, 40), 0, [&](auto, const QString &e) { error = e; });
    QTRY_VERIFY(!error.isEmpty());
}

// A view shows a new clip's first picture while the rest is decoded.
void TestVideoClipDecoder::storeHandsOverTheFirstPictureBeforeTheWholeClip()
{
    FrameCache cache;
    VideoClipStore store(cache);
    QStringList events;
    std::shared_ptr<const DecodedVideoClip> first;
    // The fifth argument gets a clip holding only the first picture, before the whole clip reaches
    // the fourth.
    store.request(
        path(QStringLiteral("twelve.mp4")), QSize(40, 40), 0,
        [&](auto decoded, const QString &) { events << QStringLiteral("whole %1").arg(decoded->frames.size()); },
        [&](auto decoded) {
            first = decoded;
            events << QStringLiteral("first %1").arg(decoded->frames.size());
        });
    // One event each, in this order: a one-frame clip, then all twelve.
    QTRY_COMPARE(events, (QStringList{QStringLiteral("first 1"), QStringLiteral("whole 12")}));
    QCOMPARE(first->frames.constFirst().size(), QSize(40, 40));
    // A one-frame clip shows frame 0 at any time, here 300 ms.
    QCOMPARE(first->frameAt(300), 0);
    // A clip at hand comes whole at once.
    events.clear();
    store.request(
        path(QStringLiteral("twelve.mp4")), QSize(40, 40), 0,
        [&](auto decoded, const QString &) { events << QStringLiteral("whole %1").arg(decoded->frames.size()); },
        [&](auto) { events << QStringLiteral("first"); });
    // Compared with no wait: the kept clip comes during the call, and the first-picture callback
    // is not called.
    QCOMPARE(events, QStringList{QStringLiteral("whole 12")});
}

void TestVideoClipDecoder::storeKeepsClipsWithinItsBudget()
{
    // 12 frames × 40 × 40 × 4 = 76800 bytes for one clip; the cache gets room for two, 153600.
    const qint64 clipBytes = 12 * 40 * 40 * 4;
    FrameCache cache(2 * clipBytes);
    VideoClipStore store(cache);
    const QString clip = path(QStringLiteral("twelve.mp4"));
    std::shared_ptr<const DecodedVideoClip> held;
    bool done = false;
    store.request(clip, QSize(40, 40), 0, [&](auto decoded, const QString &) { held = decoded; });
    QTRY_VERIFY(held);
    // Shapes 1 and 2 make a second and a third clip; with room for two, the third pushes the
    // oldest, shape 0, out of the cache.
    for (const int radius : {1, 2}) {
        done = false;
        store.request(clip, QSize(40, 40), radius, [&](auto, const QString &) { done = true; });
        QTRY_VERIFY(done);
    }
    // Exactly two clips' bytes: the whole oldest clip left the cache.
    QCOMPARE(cache.usedBytes(), 2 * clipBytes);
    // The oldest gave way, but a view still holds it: it is not decoded again.
    QCOMPARE(store.request(clip, QSize(40, 40), 0, [](auto, const QString &) {}), 0u);
    // With the last holder gone, the shape-0 clip is decoded again, so request returns an id.
    held.reset();
    QVERIFY(store.request(clip, QSize(40, 40), 0, [](auto, const QString &) {}) != 0);
    // Still kept: at hand, with its frames' times.
    std::shared_ptr<const DecodedVideoClip> kept;
    // Shape 2 was the newest and is still in the cache, so it comes at once.
    QCOMPARE(store.request(clip, QSize(40, 40), 2, [&](auto decoded, const QString &) { kept = decoded; }), 0u);
    QCOMPARE(kept->frames.size(), 12);
    QVERIFY(qAbs(kept->startsMs.at(6) - 200) <= 1);
    QVERIFY(qAbs(kept->loopMs - 400) <= 2);
    QVERIFY(cache.usedBytes() <= 2 * clipBytes);
}

void TestVideoClipDecoder::storeCallsNoCancelledRequest()
{
    FrameCache cache;
    VideoClipStore store(cache);
    bool called = false;
    const quint64 request = store.request(path(QStringLiteral("phone.mp4")), QSize(100, 100), 0,
                                          [&](auto, const QString &) { called = true; });
    // Cancelled straight after the request, before the decode could report.
    store.cancel(request);
    QCOMPARE(store.decodesUnderWay(), 0);
    // 300 ms of event loop, in which a decode left running would have called back.
    QTest::qWait(300);
    QVERIFY(!called);
}

// A QCoreApplication without a GUI, whose event loop the QTRY waits and qWait run so the store's
// callbacks arrive.
QTEST_GUILESS_MAIN(TestVideoClipDecoder)
#include "TestVideoClipDecoder.moc"
