/*
 * Exercises the media helpers end to end on files in a temporary folder. MP4s written by a fixture
 * or Mp4Encoder are read back through VideoDecoder, and video thumbnails are checked upright and
 * at common phone widths. GIFs written by GifWriter or raw fixtures are composited by GifReader,
 * GIF and Lottie thumbnails are fitted into a square, and the three thumbnail savers are tried.
 * Colours that pass through lossy encoding or scaling are compared with a tolerance, while GIF
 * round trips of single colours are compared exactly.
 */
#include "GIFValidator.h"
#include "GifReader.h"
#include "LottieValidator.h"
#include "MediaFixtures.h"
#include "VideoDecoder.h"
#include "VideoProcessor.h"

#include <QTemporaryDir>
#include <QTest>

// The encoders, decoders and thumbnail makers that imports and generated skins share.
class TestMediaCodecs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mp4RoundTripKeepsSizeFramesAndPutsIndexFirst();
    void mp4EncoderRefusesOddSides();
    void videoThumbnailIsUpright_data();
    void videoThumbnailIsUpright();
    void videoThumbnailAtRealWidths_data();
    void videoThumbnailAtRealWidths();
    void gifRoundTripKeepsDelaysLoopAndTransparency();
    void gifWriterQuantisesRichFrames();
    void gifReaderCompositesDisposalModes();
    void gifReaderSurvivesHostileFrames();
    void gifThumbnailFitsAndCentres_data();
    void gifThumbnailFitsAndCentres();
    void lottieThumbnailShowsWholeWideFrame();
    void savingThumbnailReplacesFile();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Shared by all tests of the object; data rows of one test write over the same file name.
    QTemporaryDir m_dir;
};

namespace {
// Compares red, green and blue within `tolerance` each and ignores alpha, since encoding and
// scaling shift colours a little.
bool near(QRgb a, QColor b, int tolerance = 40)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}
} // namespace

void TestMediaCodecs::mp4RoundTripKeepsSizeFramesAndPutsIndexFirst()
{
    QVERIFY(MediaFixtures::writeMp4(path("clip.mp4"), 64, 48, 6));

    VideoDecoder decoder(path("clip.mp4"));
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    QCOMPARE(decoder.width(), 64);
    QCOMPARE(decoder.height(), 48);
    QCOMPARE(decoder.rotation(), 0);
    // Every decoded frame must be YUV 4:2:0, and the loop ends when nextFrame returns null, which
    // must come from the end of the stream, not an error.
    int frames = 0;
    while (AVFrame *frame = decoder.nextFrame()) {
        QCOMPARE(frame->format, int(AV_PIX_FMT_YUV420P));
        ++frames;
    }
    QVERIFY(!decoder.atError());
    QCOMPARE(frames, 6);

    QFile file(path("clip.mp4"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // indexOf returns -1 when nothing is found, so > 0 also requires the "moov" box to exist. It
    // must come before "mdat" so the index is read before the media data.
    QVERIFY(bytes.indexOf("moov") > 0);
    QVERIFY(bytes.indexOf("moov") < bytes.indexOf("mdat"));
}

void TestMediaCodecs::mp4EncoderRefusesOddSides()
{
    Mp4Encoder encoder(path("odd.mp4"));
    // A width of 63 is refused with a message about even sides, and adding an image after the
    // failed open fails too.
    QVERIFY(!encoder.open(63, 48, 30));
    QVERIFY(encoder.errorString().contains(QLatin1String("even")));
    QVERIFY(!encoder.addImage(QImage(63, 48, QImage::Format_RGB32)));
}

void TestMediaCodecs::videoThumbnailIsUpright_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("whiteBand"); // a point inside the stored top band once turned
    QTest::newRow("unrotated") << 0 << QSize(64, 32) << QPoint(32, 2);
    // Turned 90 degrees, the stored 64 x 32 picture becomes 32 x 64 and its top band ends up on
    // the right, so x 29 of 32 lies inside it.
    QTest::newRow("phone portrait") << 90 << QSize(32, 64) << QPoint(29, 32);
    // Upside down, the top band lands at the bottom, at y 29 of 32.
    QTest::newRow("upside down") << 180 << QSize(64, 32) << QPoint(32, 29);
}

void TestMediaCodecs::videoThumbnailIsUpright()
{
    QFETCH(int, rotation);
    QFETCH(QSize, size);
    QFETCH(QPoint, whiteBand);
    QVERIFY(MediaFixtures::writeMp4(path("turned.mp4"), 64, 32, 2, rotation));

    const std::optional<QImage> thumbnail = VideoProcessor::generateThumbnail(path("turned.mp4"));
    QVERIFY(thumbnail);
    QCOMPARE(thumbnail->size(), size);
    QVERIFY(near(thumbnail->pixel(whiteBand), Qt::white));

    // A missing file gives no thumbnail.
    QVERIFY(!VideoProcessor::generateThumbnail(path("missing.mp4")));
}

void TestMediaCodecs::videoThumbnailAtRealWidths_data()
{
    // FFmpeg's scaler writes whole vector widths: rows of 360 or 1080 pixels overran a QImage.
    QTest::addColumn<QSize>("size");
    QTest::newRow("360 wide") << QSize(360, 640);
    QTest::newRow("480 wide") << QSize(480, 854);
    QTest::newRow("720 wide") << QSize(720, 1280);
    QTest::newRow("1080 wide") << QSize(1080, 1920);
    QTest::newRow("2160 wide") << QSize(2160, 3840);
}

void TestMediaCodecs::videoThumbnailAtRealWidths()
{
    QFETCH(QSize, size);
    // One frame at each size; the thumbnail keeps the full size of the video.
    QVERIFY(MediaFixtures::writeMp4(path("real.mp4"), size.width(), size.height(), 1));
    const std::optional<QImage> thumbnail = VideoProcessor::generateThumbnail(path("real.mp4"));
    QVERIFY(thumbnail);
    QCOMPARE(thumbnail->size(), size);
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    // The fixture's first frame is expected white at the top right and red along the bottom edge.
    QVERIFY(near(thumbnail->pixel(right, 0), Qt::white));
    QVERIFY(near(thumbnail->pixel(0, bottom), Qt::red));
    QVERIFY(near(thumbnail->pixel(right, bottom), Qt::red)); // the first frame's right half
}

void TestMediaCodecs::gifRoundTripKeepsDelaysLoopAndTransparency()
{
    GifWriter writer(path("round.gif"));
    // InfiniteLoop reads back as a loop count of 0, the GIF encoding for looping for ever. A
    // writer opened with nullopt writes no count, and the reader then gives nullopt.
    QVERIFY(writer.open(8, 4, GifWriter::InfiniteLoop));
    QImage first(8, 4, QImage::Format_ARGB32);
    // The transparent background must come back as alpha 0 beside the one red pixel.
    first.fill(Qt::transparent);
    first.setPixel(1, 1, qRgb(255, 0, 0));
    QVERIFY(writer.addFrame(first, 7));
    QImage second(8, 4, QImage::Format_ARGB32);
    second.fill(qRgb(0, 128, 255));
    // A delay of 0 must be kept as 0 rather than replaced.
    QVERIFY(writer.addFrame(second, 0));
    QVERIFY(writer.finish());

    GifReader reader(path("round.gif"));
    QVERIFY(reader.open());
    QCOMPARE(reader.canvasSize(), QSize(8, 4));
    QCOMPARE(reader.frameCount(), 2);
    QCOMPARE(reader.loopCount(), std::optional<int>(0));
    const std::optional<GifReader::Frame> one = reader.readFrame();
    QVERIFY(one);
    QCOMPARE(one->delayCentiseconds, std::optional<int>(7));
    QCOMPARE(one->image.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(one->image.pixel(0, 0)), 0);
    const std::optional<GifReader::Frame> two = reader.readFrame();
    QVERIFY(two);
    QCOMPARE(two->delayCentiseconds, std::optional<int>(0));
    QCOMPARE(two->image.pixel(1, 1), qRgb(0, 128, 255));
    // After the last frame readFrame gives nothing.
    QVERIFY(!reader.readFrame());

    GifWriter once(path("once.gif"));
    QVERIFY(once.open(2, 2, std::nullopt) && once.addFrame(second, 5) && once.finish());
    GifReader onceReader(path("once.gif"));
    QVERIFY(onceReader.open());
    QCOMPARE(onceReader.loopCount(), std::nullopt);
}

void TestMediaCodecs::gifWriterQuantisesRichFrames()
{
    // Distinct red and green values in 64 x 64 pixels make 4096 colours, more than a GIF palette
    // holds, so the writer must reduce them. The four left columns are transparent.
    QImage gradient(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            gradient.setPixel(x, y, qRgba(x * 4, y * 4, 128, x < 4 ? 0 : 255));
    }
    GifWriter writer(path("rich.gif"));
    QVERIFY(writer.open(64, 64, GifWriter::InfiniteLoop) && writer.addFrame(gradient, 10) && writer.finish());

    GifReader reader(path("rich.gif"));
    QVERIFY(reader.open());
    const std::optional<GifReader::Frame> frame = reader.readFrame();
    QVERIFY(frame);
    QCOMPARE(qAlpha(frame->image.pixel(2, 30)), 0);
    // (2, 30) lies in the transparent columns, and (40, 20) was (160, 80, 128) and must come back
    // within 24 per channel.
    QVERIFY(near(frame->image.pixel(40, 20), QColor(160, 80, 128), 24));
}

void TestMediaCodecs::gifReaderCompositesDisposalModes()
{
    using MediaFixtures::RawGifFrame;
    // A red 4x4 background, then a green 2x2 patch that is restored to the background, then a
    // blue patch that is restored to the frame before it, then a last frame with no change.
    const std::vector<RawGifFrame> frames = {
        {0, 0, 4, 4, std::vector<GifPixelType>(16, 1), DISPOSE_DO_NOT, 10},
        {0, 0, 2, 2, std::vector<GifPixelType>(4, 2), DISPOSE_BACKGROUND, 20},
        {2, 2, 2, 2, std::vector<GifPixelType>(4, 3), DISPOSE_PREVIOUS, 30},
        {0, 0, 1, 1, {0}, DISPOSE_DO_NOT, 40, 0},
    };
    QVERIFY(MediaFixtures::writeRawGif(path("disposal.gif"), 4, 4, frames));

    GifReader reader(path("disposal.gif"));
    QVERIFY(reader.open());
    QCOMPARE(reader.frameCount(), 4);
    QList<GifReader::Frame> read;
    while (std::optional<GifReader::Frame> frame = reader.readFrame())
        read.append(*frame);
    QCOMPARE(read.size(), 4);
    // The second frame draws its green patch over the red background.
    QCOMPARE(read[1].image.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(qAlpha(read[2].image.pixel(0, 0)), 0);         // the green patch went to background
    QCOMPARE(read[2].image.pixel(3, 3), qRgb(0, 0, 255));
    QCOMPARE(read[3].image.pixel(3, 3), qRgb(255, 0, 0));   // the blue patch was undone
    QCOMPARE(qAlpha(read[3].image.pixel(0, 0)), 0);         // a transparent pixel changes nothing
    QCOMPARE(read[3].delayCentiseconds, std::optional<int>(40));
}

void TestMediaCodecs::gifReaderSurvivesHostileFrames()
{
    using MediaFixtures::RawGifFrame;
    // A frame that reaches past the canvas and has no control block.
    const std::vector<RawGifFrame> frames = {
        {2, 2, 4, 4, std::vector<GifPixelType>(16, 1)},
        {0, 0, 2, 1, {0, 3}},
    };
    QVERIFY(MediaFixtures::writeRawGif(path("hostile.gif"), 4, 4, frames, false));
    GifReader reader(path("hostile.gif"));
    QVERIFY(reader.open());
    QCOMPARE(reader.loopCount(), std::nullopt);
    const std::optional<GifReader::Frame> first = reader.readFrame();
    QVERIFY(first);
    // A frame without a control block has no delay.
    QCOMPARE(first->delayCentiseconds, std::nullopt);
    // The frame placed at (2, 2) with size 4 x 4 is clipped to the canvas: (3, 3) is red, and (1,
    // 1), outside the frame, stays transparent.
    QCOMPARE(first->image.pixel(3, 3), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(first->image.pixel(1, 1)), 0);
    const std::optional<GifReader::Frame> second = reader.readFrame();
    QVERIFY(second);
    // With no control block no index is transparent, so index 0 is drawn as opaque black and index
    // 3 as blue.
    QCOMPARE(second->image.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(second->image.pixel(1, 0), qRgb(0, 0, 255));

    // A canvas of 10,000 x 10,000 is refused before anything is decoded.
    QVERIFY(MediaFixtures::writeRawGif(path("huge.gif"), 10000, 10000, {{0, 0, 1, 1, {1}}}));
    GifReader huge(path("huge.gif"));
    QVERIFY(!huge.open());

    // A truncated file: the complete frames still count, the cut one does not.
    QVERIFY(MediaFixtures::writeGif(path("cut.gif"), 40, 40, {10, 10, 10}));
    QFile cut(path("cut.gif"));
    // Cutting the last 30 bytes breaks only the third frame.
    QVERIFY(cut.resize(cut.size() - 30));
    GifReader cutReader(path("cut.gif"));
    QVERIFY(cutReader.open());
    QCOMPARE(cutReader.frameCount(), 2);

    // Text saved under a .gif name is refused at open.
    TestFiles::write(path("text.gif"), "not a picture");
    GifReader text(path("text.gif"));
    QVERIFY(!text.open());
}

void TestMediaCodecs::gifThumbnailFitsAndCentres_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("drawn");
    // A 400 x 200 GIF fits as 200 x 100, centred from y 50, and a tall one mirrors this. A 100 x
    // 100 one is scaled up to fill the whole 200 x 200.
    QTest::newRow("wide") << QSize(400, 200) << QRect(0, 50, 200, 100);
    QTest::newRow("tall") << QSize(200, 400) << QRect(50, 0, 100, 200);
    QTest::newRow("square") << QSize(100, 100) << QRect(0, 0, 200, 200);
}

void TestMediaCodecs::gifThumbnailFitsAndCentres()
{
    QFETCH(QSize, size);
    QFETCH(QRect, drawn);
    QVERIFY(MediaFixtures::writeGif(path("thumb.gif"), size.width(), size.height(), {10}));

    const std::optional<QImage> thumbnail = GIFValidator::generateGIFThumbnail(path("thumb.gif"), 200, 200);
    QVERIFY(thumbnail);
    QCOMPARE(thumbnail->size(), QSize(200, 200));
    QCOMPARE(qAlpha(thumbnail->pixel(drawn.center())), 255);
    QCOMPARE(qAlpha(thumbnail->pixel(drawn.topLeft() + QPoint(1, 1))), 255);
    // Pixels two steps outside the drawn area must be fully transparent, so the margins are left
    // empty rather than filled.
    if (drawn.top() > 0)
        QCOMPARE(qAlpha(thumbnail->pixel(100, drawn.top() - 2)), 0);
    if (drawn.left() > 0)
        QCOMPARE(qAlpha(thumbnail->pixel(drawn.left() - 2, 100)), 0);

    QVERIFY(!GIFValidator::generateGIFThumbnail(path("none.gif"), 200, 200));
}

void TestMediaCodecs::lottieThumbnailShowsWholeWideFrame()
{
    // A 400 x 100 animation fits as 200 x 50 from y 75 to 125. Both ends of the middle row are
    // therefore red, and points at y 20 and y 180 lie in the transparent margin.
    TestFiles::write(path("wide.json"), MediaFixtures::lottie(400, 100));
    const std::optional<QImage> thumbnail = LottieValidator::generateThumbnail(path("wide.json"), 200, 200);
    QVERIFY(thumbnail);
    QCOMPARE(thumbnail->size(), QSize(200, 200));
    QVERIFY(near(thumbnail->pixel(2, 100), Qt::red, 8));
    QVERIFY(near(thumbnail->pixel(197, 100), Qt::red, 8));
    QCOMPARE(qAlpha(thumbnail->pixel(100, 20)), 0);
    QCOMPARE(qAlpha(thumbnail->pixel(100, 180)), 0);
}

void TestMediaCodecs::savingThumbnailReplacesFile()
{
    const QString target = path("thumbnail.png");
    // The target starts as a file that is no image, so each saver must replace it.
    TestFiles::write(target, "old");
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(VideoProcessor::saveThumbnail(image, target));
    QCOMPARE(QImage(target).size(), QSize(20, 10));
    QVERIFY(GIFValidator::saveGIFThumbnail(image, target));
    QVERIFY(LottieValidator::saveThumbnail(image, target));

    // A null image, or a folder that does not exist, makes saving fail.
    QVERIFY(!VideoProcessor::saveThumbnail(QImage(), target));
    QVERIFY(!GIFValidator::saveGIFThumbnail(image, path("no/folder/thumbnail.png")));
}

QTEST_GUILESS_MAIN(TestMediaCodecs)
#include "TestMediaCodecs.moc"
