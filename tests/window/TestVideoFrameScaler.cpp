#include "VideoFrameScaler.h"

#include <QColor>
#include <QTest>
#include <QVideoFrameFormat>

#include <functional>

Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)

namespace {
struct Yuv {
    uchar y, u, v;
};

// BT.601, limited range, as decoders hand them over.
Yuv yuvOf(QColor colour)
{
    const double r = colour.redF(), g = colour.greenF(), b = colour.blueF();
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    return {uchar(16 + 219 * y), uchar(128 + 224 * 0.564 * (b - y)), uchar(128 + 224 * 0.713 * (r - y))};
}

using Pattern = std::function<QColor(int x, int y)>;

void fillPlanar(QVideoFrame &frame, const Pattern &colourAt, bool vFirst)
{
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const Yuv yuv = yuvOf(colourAt(x, y));
            frame.bits(0)[y * frame.bytesPerLine(0) + x] = yuv.y;
            const int chroma = (y / 2) * frame.bytesPerLine(1) + x / 2;
            frame.bits(vFirst ? 2 : 1)[chroma] = yuv.u;
            frame.bits(vFirst ? 1 : 2)[chroma] = yuv.v;
        }
    }
}

void fillNv12(QVideoFrame &frame, const Pattern &colourAt)
{
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const Yuv yuv = yuvOf(colourAt(x, y));
            frame.bits(0)[y * frame.bytesPerLine(0) + x] = yuv.y;
            uchar *chroma = frame.bits(1) + (y / 2) * frame.bytesPerLine(1) + (x / 2) * 2;
            chroma[0] = yuv.u;
            chroma[1] = yuv.v;
        }
    }
}

void fillBgra(QVideoFrame &frame, const Pattern &colourAt)
{
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QColor colour = colourAt(x, y);
            uchar *pixel = frame.bits(0) + y * frame.bytesPerLine(0) + x * 4;
            pixel[0] = uchar(colour.blue());
            pixel[1] = uchar(colour.green());
            pixel[2] = uchar(colour.red());
            pixel[3] = 255;
        }
    }
}

QVideoFrame makeFrame(QVideoFrameFormat::PixelFormat format, QSize size, const Pattern &colourAt)
{
    QVideoFrame frame(QVideoFrameFormat(size, format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    if (format == QVideoFrameFormat::Format_NV12)
        fillNv12(frame, colourAt);
    else if (format == QVideoFrameFormat::Format_BGRA8888)
        fillBgra(frame, colourAt);
    else
        fillPlanar(frame, colourAt, format == QVideoFrameFormat::Format_YV12);
    frame.unmap();
    return frame;
}

// Red, then green over the middle 60%, then blue, along the frame's long side: a centred square
// of a 2:1 or 9:16 frame is all green.
Pattern bands(QSize size)
{
    return [size](int x, int y) {
        const double along = size.width() >= size.height() ? double(x) / size.width() : double(y) / size.height();
        if (along < 0.2)
            return QColor(Qt::red);
        return along < 0.8 ? QColor(Qt::green) : QColor(Qt::blue);
    };
}

bool near(QColor actual, QColor expected)
{
    return qAbs(actual.red() - expected.red()) < 24 && qAbs(actual.green() - expected.green()) < 24
        && qAbs(actual.blue() - expected.blue()) < 24;
}
} // namespace

class TestVideoFrameScaler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillsTheSizeWithTheFramesCentre_data();
    void fillsTheSizeWithTheFramesCentre();
    void unreadableFramesGiveNoPicture();
};

void TestVideoFrameScaler::fillsTheSizeWithTheFramesCentre_data()
{
    QTest::addColumn<QVideoFrameFormat::PixelFormat>("format");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QSize>("shownSize");
    QTest::addColumn<bool>("whole");

    const auto i420 = QVideoFrameFormat::Format_YUV420P;
    QTest::newRow("I420 wide into a square") << i420 << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("I420 phone portrait into a square") << i420 << QSize(108, 192) << QSize(40, 40) << false;
    QTest::newRow("I420 full-HD phone portrait into a tile") << i420 << QSize(1080, 1920) << QSize(200, 200)
                                                            << false;
    QTest::newRow("YV12") << QVideoFrameFormat::Format_YV12 << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("NV12") << QVideoFrameFormat::Format_NV12 << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("BGRA") << QVideoFrameFormat::Format_BGRA8888 << QSize(128, 64) << QSize(40, 40) << false;
    QTest::newRow("same aspect: nothing cut") << i420 << QSize(128, 64) << QSize(64, 32) << true;
    QTest::newRow("larger than the frame") << i420 << QSize(64, 64) << QSize(400, 400) << true;
}

void TestVideoFrameScaler::fillsTheSizeWithTheFramesCentre()
{
    QFETCH(QVideoFrameFormat::PixelFormat, format);
    QFETCH(QSize, frameSize);
    QFETCH(QSize, shownSize);
    QFETCH(bool, whole);

    VideoFrameScaler scaler;
    const QImage image = scaler.scaledToFill(makeFrame(format, frameSize, bands(frameSize)), shownSize);
    QCOMPARE(image.size(), shownSize);
    const QPoint centre(shownSize.width() / 2, shownSize.height() / 2);
    QVERIFY2(near(image.pixelColor(centre), Qt::green), qPrintable(image.pixelColor(centre).name()));
    // A cropped frame shows only its green middle; a whole one keeps its red and blue ends.
    const QPoint first(1, 1);
    const QPoint last(shownSize.width() - 2, shownSize.height() - 2);
    QVERIFY2(near(image.pixelColor(first), whole ? QColor(Qt::red) : QColor(Qt::green)),
             qPrintable(image.pixelColor(first).name()));
    QVERIFY2(near(image.pixelColor(last), whole ? QColor(Qt::blue) : QColor(Qt::green)),
             qPrintable(image.pixelColor(last).name()));
}

void TestVideoFrameScaler::unreadableFramesGiveNoPicture()
{
    VideoFrameScaler scaler;
    QVERIFY(scaler.scaledToFill(QVideoFrame(), QSize(10, 10)).isNull());
    const QVideoFrame frame = makeFrame(QVideoFrameFormat::Format_YUV420P, QSize(16, 16), bands(QSize(16, 16)));
    QVERIFY(scaler.scaledToFill(frame, QSize()).isNull());
    QVERIFY(scaler.scaledToFill(QVideoFrame(QVideoFrameFormat(QSize(16, 16), QVideoFrameFormat::Format_Jpeg)),
                                QSize(10, 10)).isNull());
}

QTEST_GUILESS_MAIN(TestVideoFrameScaler)
#include "TestVideoFrameScaler.moc"
