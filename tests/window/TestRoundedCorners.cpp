/*
 * Checks RoundedCorners::cut against a reference that clears the outside of a rounded rectangle
 * with an antialiased QPainter. Each test builds the same deterministic picture for the cut and
 * for the reference, so both start from identical pixels. The cut image is then checked in one of
 * three ways: against the reference through largestDifference, against the untouched picture pixel
 * by pixel, or on single chosen pixels.
 */
#include "PictureDifference.h"
#include "RoundedCorners.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>

class TestRoundedCorners : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsAsAPainterClearingTheOutsideWould_data();
    void cutsAsAPainterClearingTheOutsideWould();
    void keepsEverythingInsideTheOutline();
    void followsANewSizeOrRadius();
};

namespace {
// Premultiplied colours that differ per pixel, some of them translucent.
QImage picture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        // Alpha is 128 where x + y is a multiple of 3 and 255 elsewhere, so at (3, 0) the colour
        // (21, 0, 180) is stored at alpha 128, premultiplied by setPixelColor.
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, 180, (x + y) % 3 ? 255 : 128));
    }
    return image;
}

// What the corners were cut with before: a painter clearing the outside of the rounded rectangle.
QImage paintedCut(QImage image, qreal radius)
{
    const QRect whole(QPoint(), image.size());
    QPainterPath outside;
    outside.addRect(whole);
    QPainterPath rounded;
    rounded.addRoundedRect(whole, radius, radius);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // Clear mode erases instead of blending, so fully covered pixels turn transparent while edge
    // pixels keep only their uncovered share.
    painter.fillPath(outside.subtracted(rounded), Qt::transparent);
    return image;
}
} // namespace

void TestRoundedCorners::cutsAsAPainterClearingTheOutsideWould_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("radius");
    QTest::newRow("cat at 200") << QSize(200, 200) << qreal(20);
    QTest::newRow("tile, fractional radius") << QSize(96, 96) << qreal(12.5);
    QTest::newRow("wide picture") << QSize(300, 120) << qreal(16);
    // The radius exceeds half of both sides, and whatever addRoundedRect makes of it is what cut
    // must match.
    QTest::newRow("radius past half the height") << QSize(60, 20) << qreal(30);
    QTest::newRow("tiny radius") << QSize(50, 50) << qreal(0.5);
    QTest::newRow("one pixel") << QSize(1, 1) << qreal(4);
}

void TestRoundedCorners::cutsAsAPainterClearingTheOutsideWould()
{
    QFETCH(QSize, size);
    QFETCH(qreal, radius);
    QImage image = picture(size);
    RoundedCorners corners;
    corners.cut(image, radius);

    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Only rounding apart: each pixel is scaled once instead of being cleared in part.
    QVERIFY(largestDifference(image, paintedCut(picture(size), radius)) <= 1);
    // A premultiplied pixel never has a channel above its alpha, and scaling by coverage must keep
    // that true.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY(qRed(pixel) <= qAlpha(pixel) && qGreen(pixel) <= qAlpha(pixel) && qBlue(pixel) <= qAlpha(pixel));
        }
    }
}

void TestRoundedCorners::keepsEverythingInsideTheOutline()
{
    const QSize size(200, 160);
    const qreal radius = 20;
    QImage image = picture(size);
    RoundedCorners corners;
    corners.cut(image, radius);

    const QImage original = picture(size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Only the radius-by-radius squares at the four corners can be touched by an arc, so
            // everything else must match bit for bit.
            const bool inCornerSquare = (x < radius || x >= size.width() - radius)
                                        && (y < radius || y >= size.height() - radius);
            if (!inCornerSquare)
                QCOMPARE(image.pixel(x, y), original.pixel(x, y));
        }
    }
    // Along the diagonal into a corner: cleared outside the arc, whole within it.
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
    // (10, 10) lies about 13 pixels from the arc centre (20, 20), inside the radius of 20, while
    // (2, 2) lies about 25 away.
    QCOMPARE(image.pixel(10, 10), original.pixel(10, 10));
    QCOMPARE(qAlpha(image.pixel(size.width() - 3, size.height() - 3)), 0);
}

void TestRoundedCorners::followsANewSizeOrRadius()
{
    // One RoundedCorners serves every call, first changing size from 200 to 80 and then radius
    // from 20 to 8, so nothing from an earlier call may carry over.
    RoundedCorners corners;
    QImage first = picture(QSize(200, 200));
    corners.cut(first, 20);

    for (const auto &[size, radius] : {std::pair{QSize(80, 80), qreal(20)}, std::pair{QSize(80, 80), qreal(8)}}) {
        QImage image = picture(size);
        corners.cut(image, radius);
        QVERIFY(largestDifference(image, paintedCut(picture(size), radius)) <= 1);
    }
    // An image in another format is rounded all the same.
    QImage opaque(64, 64, QImage::Format_RGB32);
    opaque.fill(Qt::blue);
    corners.cut(opaque, 8);
    // Alpha 0 at the corner shows the RGB32 image now has a format that carries alpha.
    QCOMPARE(qAlpha(opaque.pixel(0, 0)), 0);
    QCOMPARE(opaque.pixelColor(32, 32), QColor(Qt::blue));
}

QTEST_GUILESS_MAIN(TestRoundedCorners)
#include "TestRoundedCorners.moc"
