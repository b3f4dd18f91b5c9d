#include "VideoFrameScaler.h"
#include "skins/ImageFrames.h"

#include <QColor>
#include <QPainter>
#include <QTest>

#include <cstring>
#include <functional>

Q_DECLARE_METATYPE(AVPixelFormat)

namespace {
using Pattern = std::function<QColor(double x, double y)>;

// Red, then green over the middle 60%, then blue, across the width: a centred square of a 2:1
// frame is all green.
QColor acrossBands(double x, double)
{
    return x < 0.2 ? QColor(Qt::red) : x < 0.8 ? QColor(Qt::green) : QColor(Qt::blue);
}

QColor downBands(double, double y)
{
    return acrossBands(y, 0);
}

// A decoded frame of `format` with the colours of `pattern` in the matrix `encoded` (BT.601 or
// BT.709), as a decoder of a stream tagged with `space` and `range` hands it over.
MediaHandles::Frame frameOf(QSize size, AVPixelFormat format, const Pattern &pattern,
                            AVColorSpace space = AVCOL_SPC_UNSPECIFIED, AVColorRange range = AVCOL_RANGE_MPEG,
                            int encoded = SWS_CS_ITU601)
{
    // Made at even sides, as decoders do for odd pictures, then cut to the size.
    const QSize coded((size.width() + 1) & ~1, (size.height() + 1) & ~1);
    QImage image(coded, QImage::Format_RGB32);
    for (int y = 0; y < coded.height(); ++y) {
        for (int x = 0; x < coded.width(); ++x)
            image.setPixelColor(x, y, pattern((x + 0.5) / size.width(), (y + 0.5) / size.height()));
    }
    // Zeroed first: the scaler reads the padding past each row, which a decoder's frames have set.
    const MediaHandles::Frame bgra = ImageFrames::allocate(coded.width(), coded.height(), AV_PIX_FMT_BGRA);
    std::memset(bgra->buf[0]->data, 0, bgra->buf[0]->size);
    for (int y = 0; y < coded.height(); ++y)
        std::memcpy(bgra->data[0] + qsizetype(y) * bgra->linesize[0], image.constScanLine(y), image.bytesPerLine());
    MediaHandles::Frame frame = ImageFrames::allocate(coded.width(), coded.height(), format);
    for (AVBufferRef *buffer : frame->buf) {
        if (buffer)
            std::memset(buffer->data, 0, buffer->size);
    }
    MediaHandles::Scale scale(sws_getContext(coded.width(), coded.height(), AV_PIX_FMT_BGRA, coded.width(),
                                             coded.height(), format, SWS_POINT, nullptr, nullptr, nullptr));
    sws_setColorspaceDetails(scale.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(encoded),
                             range == AVCOL_RANGE_JPEG ? 1 : 0, 0, 1 << 16, 1 << 16);
    sws_scale(scale.get(), bgra->data, bgra->linesize, 0, coded.height(), frame->data, frame->linesize);
    frame->width = size.width();
    frame->height = size.height();
    frame->colorspace = space;
    frame->color_range = range;
    return frame;
}

bool near(QColor actual, QColor expected, int tolerance = 24)
{
    return qAbs(actual.red() - expected.red()) < tolerance && qAbs(actual.green() - expected.green()) < tolerance
        && qAbs(actual.blue() - expected.blue()) < tolerance;
}

QString describe(QColor colour)
{
    return QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}
} // namespace

class TestVideoFrameScaler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillsTheSizeWithTheFramesCentre_data();
    void fillsTheSizeWithTheFramesCentre();
    void turnsAndUnsqueezesAsTheStreamSays_data();
    void turnsAndUnsqueezesAsTheStreamSays();
    void writesOnlyIntoItsOwnPicture_data();
    void writesOnlyIntoItsOwnPicture();
    void readsTheColoursAsTheStreamIsTagged_data();
    void readsTheColoursAsTheStreamIsTagged();
    void unreadableFramesAndSizesGiveNoPicture();
};

void TestVideoFrameScaler::fillsTheSizeWithTheFramesCentre_data()
{
    QTest::addColumn<AVPixelFormat>("format");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QSize>("shownSize");
    QTest::addColumn<bool>("whole");

    QTest::newRow("I420 wide into a square") << AV_PIX_FMT_YUV420P << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("full-HD phone portrait into a tile") << AV_PIX_FMT_YUV420P << QSize(1920, 1080)
                                                        << QSize(200, 200) << false;
    QTest::newRow("NV12") << AV_PIX_FMT_NV12 << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("full-range J format") << AV_PIX_FMT_YUVJ420P << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("10-bit") << AV_PIX_FMT_YUV420P10LE << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("BGRA") << AV_PIX_FMT_BGRA << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("same aspect: nothing cut") << AV_PIX_FMT_YUV420P << QSize(128, 64) << QSize(64, 32) << true;
    QTest::newRow("larger than the frame") << AV_PIX_FMT_YUV420P << QSize(64, 32) << QSize(400, 200) << true;
}

void TestVideoFrameScaler::fillsTheSizeWithTheFramesCentre()
{
    QFETCH(AVPixelFormat, format);
    QFETCH(QSize, frameSize);
    QFETCH(QSize, shownSize);
    QFETCH(bool, whole);

    VideoFrameScaler scaler;
    const int matrix = frameSize.height() >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    const QImage image = scaler.scaledToFill(
        frameOf(frameSize, format, acrossBands, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_MPEG, matrix).get(), shownSize);
    QCOMPARE(image.size(), shownSize);
    QVERIFY(image.hasAlphaChannel());
    const QPoint centre(shownSize.width() / 2, shownSize.height() / 2);
    QVERIFY2(near(image.pixelColor(centre), Qt::green), qPrintable(describe(image.pixelColor(centre))));
    QCOMPARE(image.pixelColor(centre).alpha(), 255);
    // A cropped frame shows only its green middle; a whole one keeps its red and blue ends.
    const QPoint first(1, shownSize.height() / 2);
    const QPoint last(shownSize.width() - 2, shownSize.height() / 2);
    QVERIFY2(near(image.pixelColor(first), whole ? QColor(Qt::red) : QColor(Qt::green)),
             qPrintable(describe(image.pixelColor(first))));
    QVERIFY2(near(image.pixelColor(last), whole ? QColor(Qt::blue) : QColor(Qt::green)),
             qPrintable(describe(image.pixelColor(last))));
}

void TestVideoFrameScaler::turnsAndUnsqueezesAsTheStreamSays_data()
{
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("aspectNum");
    QTest::addColumn<int>("aspectDen");
    QTest::addColumn<QSize>("shownSize");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("left");

    // Stored red to blue across; turned a quarter clockwise, red is on top.
    QTest::newRow("phone clip turned 90") << QSize(192, 108) << 90 << 1 << 1 << QSize(54, 96) << QColor(Qt::red)
                                          << QColor(Qt::green);
    QTest::newRow("turned 270") << QSize(192, 108) << 270 << 1 << 1 << QSize(54, 96) << QColor(Qt::blue)
                                << QColor(Qt::green);
    QTest::newRow("turned 180") << QSize(128, 64) << 180 << 1 << 1 << QSize(64, 32) << QColor(Qt::green)
                                << QColor(Qt::blue);
    // Stored 48x64 with 4:3 pixels is a 64x64 square: shown 4:3 wide, only a little is cut off the
    // top, which is still red; read as 48x64, a quarter would be, down into the green.
    QTest::newRow("4:3 pixels") << QSize(48, 64) << 0 << 4 << 3 << QSize(64, 48) << QColor(Qt::red)
                                << QColor(Qt::green);
}

void TestVideoFrameScaler::turnsAndUnsqueezesAsTheStreamSays()
{
    QFETCH(QSize, frameSize);
    QFETCH(int, rotation);
    QFETCH(int, aspectNum);
    QFETCH(int, aspectDen);
    QFETCH(QSize, shownSize);
    QFETCH(QColor, top);
    QFETCH(QColor, left);

    const Pattern pattern = aspectNum == aspectDen ? Pattern(acrossBands) : Pattern(downBands);
    VideoFrameScaler scaler;
    const QImage image = scaler.scaledToFill(frameOf(frameSize, AV_PIX_FMT_YUV420P, pattern).get(), shownSize,
                                             {rotation, AVRational{aspectNum, aspectDen}});
    QCOMPARE(image.size(), shownSize);
    const QColor atTop = image.pixelColor(shownSize.width() / 2, 1);
    const QColor atLeft = image.pixelColor(1, shownSize.height() / 2);
    QVERIFY2(near(atTop, top), qPrintable(describe(atTop)));
    QVERIFY2(near(atLeft, left), qPrintable(describe(atLeft)));
}

// FFmpeg's scaler writes whole vector registers: into a picture with rows of exactly the view's
// width it wrote past the end. Run under memcheck, these sizes show any write outside.
void TestVideoFrameScaler::writesOnlyIntoItsOwnPicture_data()
{
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QSize>("shownSize");

    QTest::newRow("clip of the view's size") << QSize(200, 200) << QSize(200, 200);
    QTest::newRow("a pixel larger") << QSize(201, 201) << QSize(200, 200);
    QTest::newRow("a pixel smaller") << QSize(199, 199) << QSize(200, 200);
    QTest::newRow("odd sizes") << QSize(151, 97) << QSize(75, 75);
    QTest::newRow("odd view") << QSize(200, 200) << QSize(37, 41);
    QTest::newRow("one pixel") << QSize(2, 2) << QSize(1, 1);
}

void TestVideoFrameScaler::writesOnlyIntoItsOwnPicture()
{
    QFETCH(QSize, frameSize);
    QFETCH(QSize, shownSize);
    VideoFrameScaler scaler;
    for (int round = 0; round < 2; ++round) {
        const QImage image = scaler.scaledToFill(
            frameOf(frameSize, AV_PIX_FMT_YUV420P, [](double, double) { return QColor(Qt::green); }).get(),
            shownSize);
        QCOMPARE(image.size(), shownSize);
        const QColor corner = image.pixelColor(shownSize.width() - 1, shownSize.height() - 1);
        QVERIFY2(near(corner, Qt::green), qPrintable(describe(corner)));
    }
}

void TestVideoFrameScaler::readsTheColoursAsTheStreamIsTagged_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("range");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("encoded");
    const QSize small(32, 32);
    const QSize hd(1280, 720);
    QTest::newRow("untagged, limited") << int(AVCOL_SPC_UNSPECIFIED) << int(AVCOL_RANGE_MPEG) << small
                                       << SWS_CS_ITU601;
    // Players take an untagged HD picture for BT.709.
    QTest::newRow("untagged HD") << int(AVCOL_SPC_UNSPECIFIED) << int(AVCOL_RANGE_MPEG) << hd << SWS_CS_ITU709;
    QTest::newRow("BT.709, limited") << int(AVCOL_SPC_BT709) << int(AVCOL_RANGE_MPEG) << small << SWS_CS_ITU709;
    QTest::newRow("BT.709, full") << int(AVCOL_SPC_BT709) << int(AVCOL_RANGE_JPEG) << small << SWS_CS_ITU709;
    QTest::newRow("BT.601 HD, full") << int(AVCOL_SPC_SMPTE170M) << int(AVCOL_RANGE_JPEG) << hd << SWS_CS_ITU601;
}

void TestVideoFrameScaler::readsTheColoursAsTheStreamIsTagged()
{
    QFETCH(int, space);
    QFETCH(int, range);
    QFETCH(QSize, size);
    QFETCH(int, encoded);
    // Read with the wrong matrix or range, this orange is off by 20 or more in some channel.
    const QColor orange(230, 140, 30);
    VideoFrameScaler scaler;
    const QImage image = scaler.scaledToFill(frameOf(size, AV_PIX_FMT_YUV420P, [&](double, double) { return orange; },
                                                     AVColorSpace(space), AVColorRange(range), encoded).get(),
                                             QSize(64, 64));
    QVERIFY2(near(image.pixelColor(32, 32), orange, 8), qPrintable(describe(image.pixelColor(32, 32))));
}

void TestVideoFrameScaler::unreadableFramesAndSizesGiveNoPicture()
{
    VideoFrameScaler scaler;
    const MediaHandles::Frame frame = frameOf(QSize(16, 16), AV_PIX_FMT_YUV420P, acrossBands);
    QVERIFY(scaler.scaledToFill(nullptr, QSize(10, 10)).isNull());
    QVERIFY(scaler.scaledToFill(frame.get(), QSize()).isNull());
    QVERIFY(scaler.scaledToFill(frame.get(), QSize(0, 10)).isNull());
    // A stored window size of 32000 once asked for a picture no allocation could hold.
    QVERIFY(scaler.scaledToFill(frame.get(), QSize(32000, 32000)).isNull());
    QVERIFY(scaler.scaledToFill(frame.get(), QSize(-5, 10)).isNull());
    const MediaHandles::Frame empty = MediaHandles::makeFrame();
    QVERIFY(scaler.scaledToFill(empty.get(), QSize(10, 10)).isNull());
    // The scaler works on after a refusal.
    QCOMPARE(scaler.scaledToFill(frame.get(), QSize(10, 10)).size(), QSize(10, 10));
}

QTEST_GUILESS_MAIN(TestVideoFrameScaler)
#include "TestVideoFrameScaler.moc"
