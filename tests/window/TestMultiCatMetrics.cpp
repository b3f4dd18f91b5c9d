/*
 * Checks the pure sizing and colour rules of MultiCatMetrics, table by table, without any window.
 * Each _data slot builds rows that the slot of the same name reads with QFETCH and checks with
 * QCOMPARE, so a failing row is reported by its tag. The tile rows sit just below and exactly at
 * each size threshold, which pins both where a band starts and that its lower edge belongs to it.
 * The other tables cover the content size per layout and session count, which layouts the toolbar
 * offers, and which halo a caption colour gets.
 */
#include "MultiCatMetrics.h"

#include <QTest>

// The lengths of the session tiles and of the multi-cat content, and the toolbar's layout choice.
class TestMultiCatMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tileBands_data();
    void tileBands();
    void contentSize_data();
    void contentSize();
    void toolbarLayoutModes_data();
    void toolbarLayoutModes();
    void captionHalo_data();
    void captionHalo();
};

// Each pair of rows straddles a threshold, and the row at the threshold already takes the new
// values: labels appear at 60, the 12 radius and the skin button at 80, the 6 gap and the 16
// remove symbol at 100, and the 16 radius with larger fonts at 150.
void TestMultiCatMetrics::tileBands_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("gap");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("skinButton");
    QTest::addColumn<double>("removeSymbol");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<double>("nameFont");
    QTest::addColumn<double>("folderFont");
    QTest::addColumn<double>("captionFont");
    QTest::newRow("59.9") << 59.9 << 4.0 << 8.0 << false << 12.0 << false << 9.0 << 8.0 << 9.0;
    QTest::newRow("60") << 60.0 << 4.0 << 8.0 << false << 12.0 << true << 9.0 << 8.0 << 9.0;
    QTest::newRow("79.9") << 79.9 << 4.0 << 8.0 << false << 12.0 << true << 9.0 << 8.0 << 9.0;
    QTest::newRow("80") << 80.0 << 4.0 << 12.0 << true << 12.0 << true << 10.0 << 8.0 << 10.0;
    QTest::newRow("99.9") << 99.9 << 4.0 << 12.0 << true << 12.0 << true << 10.0 << 8.0 << 10.0;
    QTest::newRow("100") << 100.0 << 6.0 << 12.0 << true << 16.0 << true << 10.0 << 8.0 << 10.0;
    QTest::newRow("149.9") << 149.9 << 6.0 << 12.0 << true << 16.0 << true << 10.0 << 8.0 << 10.0;
    QTest::newRow("150") << 150.0 << 6.0 << 16.0 << true << 16.0 << true << 12.0 << 10.0 << 11.0;
}

// One row checks all eight size functions at that size, so moving a threshold in any one of them
// fails the row on its side of the edge.
void TestMultiCatMetrics::tileBands()
{
    QFETCH(double, size);
    QFETCH(double, gap);
    QFETCH(double, radius);
    QFETCH(bool, skinButton);
    QFETCH(double, removeSymbol);
    QFETCH(bool, labels);
    QFETCH(double, nameFont);
    QFETCH(double, folderFont);
    QFETCH(double, captionFont);
    QCOMPARE(MultiCatMetrics::tileGap(size), gap);
    QCOMPARE(MultiCatMetrics::tileCornerRadius(size), radius);
    QCOMPARE(MultiCatMetrics::tileHasSkinButton(size), skinButton);
    QCOMPARE(MultiCatMetrics::removeSymbolSize(size), removeSymbol);
    QCOMPARE(MultiCatMetrics::tileHasLabels(size), labels);
    QCOMPARE(MultiCatMetrics::nameFontSize(size), nameFont);
    QCOMPARE(MultiCatMetrics::folderFontSize(size), folderFont);
    QCOMPARE(MultiCatMetrics::captionFontSize(size), captionFont);
}

// At window size 200 each extra session adds a fixed step on one side only: the bar grows in width
// by 208 (224 to 640 from one session to three), the stack in height by 204 (256 to 664), and the
// list in height by 38 (78 to 154).
void TestMultiCatMetrics::contentSize_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSizeF>("expected");
    // At window size 200; no session counts as one.
    QTest::newRow("bar, 0") << "horizontalBar" << 0 << QSizeF(224, 256);
    QTest::newRow("bar, 1") << "horizontalBar" << 1 << QSizeF(224, 256);
    QTest::newRow("bar, 3") << "horizontalBar" << 3 << QSizeF(640, 256);
    QTest::newRow("stack, 0") << "verticalStack" << 0 << QSizeF(216, 256);
    QTest::newRow("stack, 3") << "verticalStack" << 3 << QSizeF(216, 664);
    QTest::newRow("list, 0") << "list" << 0 << QSizeF(250, 78);
    QTest::newRow("list, 3") << "list" << 3 << QSizeF(250, 154);
}

void TestMultiCatMetrics::contentSize()
{
    QFETCH(QString, layout);
    QFETCH(int, count);
    QFETCH(QSizeF, expected);
    // This check runs in every row whatever its layout: at window size 200 the list is 250 wide,
    // wider than the window, but at 400 it is exactly 400 for each session count.
    QCOMPARE(MultiCatMetrics::contentSize(layout, 200, count), expected);
    // The list is never narrower than the window size.
    QCOMPARE(MultiCatMetrics::contentSize(QStringLiteral("list"), 400, count).width(), 400.0);
}

// In each row two modes are offered, one tile layout and the list: a bar stays a bar and a stack a
// stack whatever the snapping, while from the list the tile layout offered is the stack when
// snapped to a side and the bar otherwise.
void TestMultiCatMetrics::toolbarLayoutModes_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("snappedToSide");
    QTest::addColumn<QStringList>("modes");
    QTest::newRow("bar") << "horizontalBar" << true << QStringList{"horizontalBar", "list"};
    QTest::newRow("stack") << "verticalStack" << false << QStringList{"verticalStack", "list"};
    QTest::newRow("list at a side") << "list" << true << QStringList{"verticalStack", "list"};
    QTest::newRow("list elsewhere") << "list" << false << QStringList{"horizontalBar", "list"};
}

void TestMultiCatMetrics::toolbarLayoutModes()
{
    QFETCH(QString, layout);
    QFETCH(bool, snappedToSide);
    QFETCH(QStringList, modes);
    QCOMPARE(MultiCatMetrics::toolbarLayoutModes(layout, snappedToSide), modes);
}

// The halo is plain black or white in every row; besides the accents the rows hold a dark grey
// built from 0.25 components, which gets white, and the two extremes, where white gets black and
// black gets white.
void TestMultiCatMetrics::captionHalo_data()
{
    QTest::addColumn<QColor>("caption");
    QTest::addColumn<QColor>("halo");
    // The bundled skins' accents, the grey of a skin without one, and the extremes.
    QTest::newRow("Default Cat orange") << QColor(0xF2, 0x9A, 0x3A) << QColor(Qt::black);
    QTest::newRow("Midnight lavender") << QColor(0xA2, 0x9B, 0xFE) << QColor(Qt::black);
    QTest::newRow("deep violet") << QColor(0x6C, 0x5C, 0xE7) << QColor(Qt::white);
    QTest::newRow("Snowball blue") << QColor(0x5D, 0xAD, 0xE2) << QColor(Qt::black);
    QTest::newRow("Pebble grey") << QColor(0x8E, 0x9A, 0xAF) << QColor(Qt::black);
    QTest::newRow("no accent") << QColor::fromRgbF(0.25, 0.25, 0.25) << QColor(Qt::white);
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
}

void TestMultiCatMetrics::captionHalo()
{
    QFETCH(QColor, caption);
    QFETCH(QColor, halo);
    // QColor equality compares the colour spec and components exactly, so the result must be
    // exactly black or white, not a colour close to them.
    QCOMPARE(MultiCatMetrics::captionHalo(caption), halo);
}

// QTEST_GUILESS_MAIN creates only a core application, which is enough since the functions under
// test take numbers, strings and colours and open no window.
QTEST_GUILESS_MAIN(TestMultiCatMetrics)
#include "TestMultiCatMetrics.moc"
