/*
 * Tests GIFProcessor::processGIF, which reads a GIF, crops it to a square when it isn't one and
 * writes the result, reporting a text and a fraction as it goes and finishing with a MediaResult.
 * The Run helper passes callbacks that record every report and the result, posts them through
 * MainThreadPost on a local context object, and spins the event loop until the result arrives.
 * Sources are built with MediaFixtures, GifWriter or edited raw bytes. Outputs are read back with
 * GifReader to check their size, frames, delays, loop count and composited pixels, and the failure
 * rows check each error's exact text.
 */
#include "GIFProcessor.h"
#include "GifReader.h"
#include "MediaFixtures.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// One progress callback: its text and its fraction of the whole, from 0 to 1.
struct Report {
    QString text;
    double fraction;
};

struct Run {
    QList<Report> reports;
    std::optional<MediaResult> result;
    // Stays -1 until completion, then holds the number of reports so far, which shows whether any
    // came after.
    int reportsBeforeCompletion = -1;

    void process(const QString &source, const QString &destination)
    {
        // The context for MainThreadPost lives until process returns, after QTRY_VERIFY has seen
        // the result.
        QObject context;
        GIFProcessor::processGIF(
            source, destination, [this](const QString &text, double f) { reports.append({text, f}); },
            [this](const MediaResult &r) {
                reportsBeforeCompletion = int(reports.size());
                result = r;
            },
            MainThreadPost(&context));
        // Spins the event loop so the posted callbacks run, up to QTest's default timeout.
        QTRY_VERIFY(result.has_value());
    }
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rows in eight bands of colour, so a crop's origin can be read off its first pixel.
bool writeBandedGif(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((y % 8) * 32, (x % 8) * 32, 100));
    }
    GifWriter writer(path);
    // One frame with a delay of 10, looping forever.
    return writer.open(size.width(), size.height(), GifWriter::InfiniteLoop) && writer.addFrame(image, 10)
        && writer.finish();
}
} // namespace

class TestGIFProcessor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cropsOnlyWhatIsNotSquare_data();
    void cropsOnlyWhatIsNotSquare();
    void reportsProgressPerFrame();
    void keepsDelaysLoopAndComposition();
    void sameFileNeedingNoCropIsLeftAlone();
    void failsWithItsError_data();
    void failsWithItsError();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestGIFProcessor::cropsOnlyWhatIsNotSquare_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("origin"); // none: copied
    // This size is 9 pixels off square, and the row expects an exact copy.
    QTest::newRow("30x39 copied") << QSize(30, 39) << QPoint(-1, -1);
    // The 10-pixel excess is split evenly, so the crop starts at y 5.
    QTest::newRow("30x40 from y 5") << QSize(30, 40) << QPoint(0, 5);
    // The 11-pixel excess puts the crop's origin at 5, half the excess rounded down.
    QTest::newRow("41x30 from x 5") << QSize(41, 30) << QPoint(5, 0);
}

void TestGIFProcessor::cropsOnlyWhatIsNotSquare()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, origin);
    QVERIFY(writeBandedGif(path("in.gif"), size));
    // An older file at the destination must be replaced, not kept.
    TestFiles::write(path("out.gif"), "an older file");
    Run run;
    run.process(path("in.gif"), path("out.gif"));
    QVERIFY(run.result->succeeded());
    QCOMPARE(run.result->path, path("out.gif"));

    if (origin.x() < 0) {
        // In the copy case, the output is byte for byte identical to the source.
        QCOMPARE(contents(path("out.gif")), contents(path("in.gif")));
        return;
    }
    GifReader source(path("in.gif"));
    GifReader output(path("out.gif"));
    QVERIFY(source.open() && output.open());
    const int side = std::min(size.width(), size.height());
    QCOMPARE(output.canvasSize(), QSize(side, side));
    // The output's first frame must equal the side x side region of the source frame at the
    // expected origin.
    QCOMPARE(output.readFrame()->image.copy(), source.readFrame()->image.copy(QRect(origin, QSize(side, side))));
}

void TestGIFProcessor::reportsProgressPerFrame()
{
    QVERIFY(MediaFixtures::writeGif(path("three.gif"), 40, 20, {10, 20, 30}));
    Run run;
    run.process(path("three.gif"), path("three-out.gif"));
    QVERIFY(run.result->succeeded());
    // No report arrives after completion.
    QCOMPARE(run.reportsBeforeCompletion, run.reports.size());

    // With three frames, cropping reports 0.1 + 0.8 * i / 3 for i = 0 to 3, that is 0.1, about
    // 0.367, about 0.633 and 0.9, between loading at 0 and writing at 0.9.
    const QList<Report> expected = {
        {"Loading GIF...", 0.0},        {"Cropping to square...", 0.1}, {"Cropping to square...", 0.1 + 0.8 / 3},
        {"Cropping to square...", 0.1 + 1.6 / 3}, {"Cropping to square...", 0.9}, {"Writing frames...", 0.9},
        {"Finalizing...", 1.0}};
    QCOMPARE(run.reports.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(run.reports[i].text, expected[i].text);
        // Fractions are compared within 1e-9, because divisions by 3 aren't exact.
        QVERIFY2(qAbs(run.reports[i].fraction - expected[i].fraction) < 1e-9, qPrintable(QString::number(i)));
    }
}

void TestGIFProcessor::keepsDelaysLoopAndComposition()
{
    using MediaFixtures::RawGifFrame;
    // On a 16x4 canvas, whose square is columns 6 to 9: a red background that stays, a green
    // patch restored to the background, a blue patch restored to the frame before, and a last
    // frame without a control block.
    const std::vector<RawGifFrame> frames = {
        {0, 0, 16, 4, std::vector<GifPixelType>(64, 1), DISPOSE_DO_NOT, 3},
        {6, 0, 2, 2, std::vector<GifPixelType>(4, 2), DISPOSE_BACKGROUND, 50},
        {8, 2, 2, 2, std::vector<GifPixelType>(4, 3), DISPOSE_PREVIOUS, 0},
        {0, 0, 1, 1, {1}},
    };
    // writeRawGif takes colour indices; by the checks below, 1 draws red, 2 green and 3 blue.
    QVERIFY(MediaFixtures::writeRawGif(path("mixed.gif"), 16, 4, frames));
    Run run;
    run.process(path("mixed.gif"), path("mixed-out.gif"));
    QVERIFY(run.result->succeeded());

    GifReader output(path("mixed-out.gif"));
    QVERIFY(output.open());
    // The output is cropped to the 4 x 4 centre, where (16 - 4) / 2 = 6 is the first column kept.
    QCOMPARE(output.canvasSize(), QSize(4, 4));
    // The output loops forever.
    QCOMPARE(output.loopCount(), std::optional<int>(0));
    QCOMPARE(output.frameCount(), 4);
    QList<GifReader::Frame> read;
    while (std::optional<GifReader::Frame> frame = output.readFrame())
        read.append(*frame);
    QCOMPARE(read.size(), 4);
    QCOMPARE(read[0].delayCentiseconds, std::optional<int>(3));
    QCOMPARE(read[1].delayCentiseconds, std::optional<int>(50));
    QCOMPARE(read[2].delayCentiseconds, std::optional<int>(0));
    // The last frame had no control block, and the output gives it a delay of 10.
    QCOMPARE(read[3].delayCentiseconds, std::optional<int>(10));
    const QRgb red = qRgb(255, 0, 0);
    QCOMPARE(read[0].image.pixel(0, 0), red);
    // Frame 1's green patch at columns 6 and 7 lands at (0, 0) of the crop, over the red kept from
    // frame 0.
    QCOMPARE(read[1].image.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(read[1].image.pixel(3, 3), red);
    // Frame 1 was disposed to the background, which leaves (0, 0) transparent rather than red;
    // frame 2's blue sits at (2, 2).
    QCOMPARE(qAlpha(read[2].image.pixel(0, 0)), 0);
    QCOMPARE(read[2].image.pixel(2, 2), qRgb(0, 0, 255));
    // Frame 2 was restored to the frame before it, so (2, 2) shows red again while (0, 0) stays
    // transparent; frame 3 draws only at column 0, outside the crop.
    QCOMPARE(qAlpha(read[3].image.pixel(0, 0)), 0);
    QCOMPARE(read[3].image.pixel(2, 2), red);
}

void TestGIFProcessor::sameFileNeedingNoCropIsLeftAlone()
{
    QVERIFY(MediaFixtures::writeGif(path("same.gif"), 20, 20, {10, 10}));
    const QByteArray before = contents(path("same.gif"));
    Run run;
    // A square GIF processed onto its own path isn't rewritten, yet its progress still ends at
    // Finalizing.
    run.process(path("same.gif"), path("same.gif"));
    QVERIFY(run.result->succeeded());
    QCOMPARE(contents(path("same.gif")), before);
    QCOMPARE(run.reports.last().text, QStringLiteral("Finalizing..."));
}

void TestGIFProcessor::failsWithItsError_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("description");
    QTest::newRow("missing") << "missing.gif" << "GIF file not found";
    QTest::newRow("text renamed") << "text.gif" << "Failed to load GIF: Could not create image source";
    QTest::newRow("10,000 x 10,000") << "huge.gif" << "Failed to load GIF: Could not create image source";
    QTest::newRow("no frames") << "empty.gif" << "GIF contains no frames";
    QTest::newRow("canvas bomb") << "bomb.gif"
                                 << "Failed to load GIF: Its 4096x4000 canvas times its 401 frames exceeds the limit "
                                    "of 500 million pixels";
    QTest::newRow("first frame damaged") << "damaged.gif" << "Failed to load GIF: Could not extract first frame";
}

void TestGIFProcessor::failsWithItsError()
{
    QFETCH(QString, source);
    QFETCH(QString, description);
    // Every row writes all the fixtures, then processes the one it names; missing.gif is never
    // written.
    TestFiles::write(path("text.gif"), "GIF? no, just words\n");
    // A 10000 x 10000 canvas holding a single pixel of image data is rejected at loading.
    QVERIFY(MediaFixtures::writeRawGif(path("huge.gif"), 10000, 10000, {{0, 0, 1, 1, {1}}}));
    QVERIFY(MediaFixtures::writeRawGif(path("empty.gif"), 10, 20, {}));
    // A few bytes that would have to be drawn as 401 canvases of 16 million pixels each.
    const std::vector<MediaFixtures::RawGifFrame> dots(401, {0, 0, 1, 1, {1}, DISPOSAL_UNSPECIFIED, 2});
    // 4096 x 4000 is 16,384,000 pixels, and times 401 frames that is 6,569,984,000, well over the
    // 500 million limit.
    QVERIFY(MediaFixtures::writeRawGif(path("bomb.gif"), 4096, 4000, dots));
    // A frame without any colour table cannot be drawn.
    QVERIFY(MediaFixtures::writeRawGif(path("damaged.gif"), 10, 20, {{0, 0, 2, 2, {1, 1, 1, 1}}}, false));
    // A GIF header is 6 bytes and the screen descriptor 7, so byte 10 holds the descriptor's flags
    // and the global colour table begins at byte 13.
    QByteArray damaged = contents(path("damaged.gif"));
    damaged[10] = char(damaged[10] & 0x70); // no global colour table: drop its flag and its 12 bytes
    TestFiles::write(path("damaged.gif"), damaged.left(13) + damaged.mid(25));

    Run run;
    run.process(path(source), path("out.gif"));
    QVERIFY(!run.result->succeeded());
    // Every failure is reported under the same GIFProcessingError domain.
    QCOMPARE(run.result->error->domain, QStringLiteral("GIFProcessingError"));
    QCOMPARE(run.result->error->description, description);
    // Even a failed run reports loading first, so every row has a first report to check.
    QCOMPARE(run.reports.first().text, QStringLiteral("Loading GIF..."));
}

QTEST_GUILESS_MAIN(TestGIFProcessor)
#include "TestGIFProcessor.moc"
