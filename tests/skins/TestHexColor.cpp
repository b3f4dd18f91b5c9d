/*
 * Checks HexColor::fromHex against a table of inputs. Surrounding spaces and a leading hash are
 * ignored, three digits are doubled, and eight digits put alpha first. Lengths other than three,
 * six or eight give opaque black. The length picks the form, but the rows show that the value
 * comes from the hex digits read before the first other character.
 */
#include "HexColor.h"

#include <QTest>

class TestHexColor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromHex_data();
    void fromHex();
};

void TestHexColor::fromHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");

    const QColor orange(232, 116, 59);
    const QColor black(0, 0, 0);
    QTest::newRow("six digits") << "E8743B" << orange;
    QTest::newRow("hash, lower case") << "#e8743b" << orange;
    QTest::newRow("spaces and a line break") << "  #E8743B\n" << orange;
    QTest::newRow("three digits doubled") << "abc" << QColor(170, 187, 204);
    QTest::newRow("three digits white") << "#fff" << QColor(255, 255, 255);
    QTest::newRow("alpha first") << "80FF0000" << QColor(255, 0, 0, 128);
    QTest::newRow("transparent") << "00FF0000" << QColor(255, 0, 0, 0);
    QTest::newRow("empty") << "" << black;
    QTest::newRow("lone hash") << "#" << black;
    QTest::newRow("one") << "f" << black;
    QTest::newRow("two") << "ff" << black;
    QTest::newRow("four") << "ffff" << black;
    QTest::newRow("five") << "fffff" << black;
    QTest::newRow("seven") << "fffffff" << black;
    QTest::newRow("nine") << "fffffffff" << black;
    QTest::newRow("twelve") << "ffffffffffff" << black;
    QTest::newRow("no digit") << "zzzzzz" << black;
    // Six characters choose the six-digit form, yet only "12" is read, so 0x000012 gives blue 18.
    QTest::newRow("scan stops, length counts") << "12zz34" << QColor(0, 0, 18);
    // Three characters choose the doubled form. The scan takes "0x1" as 1, whose digits 0, 0, 1
    // double to 0, 0, 17.
    QTest::newRow("0x prefix") << "0x1" << QColor(0, 0, 17);
    QTest::newRow("inner hash stays") << "#12#456" << QColor(0, 0, 18);
    QTest::newRow("trailing punctuation") << "#e8743b;)" << orange;
    QTest::newRow("letters of other scripts count") << QString::fromUtf8("ab\xC3\xA9") << QColor(0, 170, 187);
    // Three characters, and the scan reads the "e" before its accent.
    QTest::newRow("a combined character counts once") << QString::fromUtf8("abe\xCC\x81") << QColor(170, 187, 238);
}

void TestHexColor::fromHex()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);

    const QColor color = HexColor::fromHex(text);
    // rgba() includes alpha, so the transparent rows are told apart from the opaque ones.
    QCOMPARE(color.spec(), QColor::Rgb);
    QCOMPARE(color.rgba(), expected.rgba());
}

QTEST_GUILESS_MAIN(TestHexColor)
#include "TestHexColor.moc"
