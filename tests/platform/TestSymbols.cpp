/*
 * Checks the symbol images and text styles of the platform module. draw asks a SymbolImageProvider
 * for a 64 x 64 image of a symbol by the id that imageId builds from a name and one or two
 * colours, and holdsColour looks for a fully opaque pixel of one colour. The tests check that each
 * listed symbol's files exist, that one-colour and two-colour drawing uses the asked colours, that
 * an unknown name gives an empty image, that the SymbolIcon QML type shows a symbol on screen, and
 * that Theme fonts have the expected sizes and weights.
 */
#include "SymbolImageProvider.h"
#include "SymbolTable.h"
#include "Theme.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QImage>
#include <QTest>

// Linking the module's plugin statically lets the QML below import Purrview.Platform.
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)

class TestSymbols : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everySymbolHasItsFiles();
    void symbolIsDrawnInTheAskedColour();
    void twoToneSymbolDrawsShapeAndGlyphInTheirColours();
    void unknownSymbolDrawsNothing();
    void symbolIconShowsTheSymbolInQml();
    void textStylesFollowThePlatformSizes_data();
    void textStylesFollowThePlatformSizes();
};

namespace {
QImage draw(const QString &name, const QColor &color, const QColor &secondary = QColor())
{
    SymbolImageProvider provider;
    QSize size;
    // The size the provider reports back is not used; the test checks the image's own size.
    return provider.requestImage(SymbolImageProvider::imageId(name, color, secondary), &size, QSize(64, 64));
}

bool holdsColour(const QImage &image, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only fully opaque pixels count, so edge pixels mixed with transparency are not
            // matched.
            if (pixel.alpha() == 255 && pixel.rgb() == color.rgb())
                return true;
        }
    }
    return false;
}
} // namespace

void TestSymbols::everySymbolHasItsFiles()
{
    for (const QString &name : SymbolTable::names()) {
        const SymbolTable::Symbol symbol = *SymbolTable::symbol(name);
        // The symbol's name is the failure message, so a failing run says which symbol lacks a
        // file.
        QVERIFY2(QFile::exists(SymbolTable::resourcePath(symbol.file)), qPrintable(name));
        if (!symbol.glyphFile.isEmpty())
            QVERIFY2(QFile::exists(SymbolTable::resourcePath(symbol.glyphFile)), qPrintable(name));
    }
}

void TestSymbols::symbolIsDrawnInTheAskedColour()
{
    const QImage image = draw(QStringLiteral("cat"), Qt::red);
    QCOMPARE(image.size(), QSize(64, 64));
    QVERIFY(holdsColour(image, Qt::red));
    QVERIFY(!holdsColour(image, Qt::black));
    // The bottom-left corner must stay transparent, outside the drawn cat.
    QCOMPARE(image.pixelColor(0, 63).alpha(), 0);
}

void TestSymbols::twoToneSymbolDrawsShapeAndGlyphInTheirColours()
{
    const QImage image = draw(QStringLiteral("xmark.circle.fill"), Qt::white, Qt::blue);
    // The first colour, white, is at the centre, where the cross lies, and the second colour,
    // blue, is near the top, inside the circle but off the cross.
    QCOMPARE(image.pixelColor(32, 32).rgb(), QColor(Qt::white).rgb());
    QCOMPARE(image.pixelColor(32, 8).rgb(), QColor(Qt::blue).rgb());

    // In one colour the glyph is a hole in the shape, not the shape's own colour again.
    const QImage single = draw(QStringLiteral("xmark.circle.fill"), QColor(255, 255, 255, 153));
    // The centre is fully transparent, and near the top the shape keeps most of the colour's alpha
    // of 153.
    QCOMPARE(single.pixelColor(32, 32).alpha(), 0);
    QVERIFY(single.pixelColor(32, 8).alpha() > 100);
}

void TestSymbols::unknownSymbolDrawsNothing()
{
    const QImage image = draw(QStringLiteral("no.such.symbol"), Qt::red);
    // An unknown name still gives an image of the asked size, with nothing drawn in it.
    QCOMPARE(image.size(), QSize(64, 64));
    QVERIFY(!holdsColour(image, Qt::red));
}

void TestSymbols::symbolIconShowsTheSymbolInQml()
{
    QQuickView view;
    // The plugin's QML files are looked up under the qrc root.
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view.engine());
    component.setData(R"(
        import QtQuick
        import Purrview.Platform
        Rectangle {
            width: 40; height: 40; color: "white"
            SymbolIcon { anchors.centerIn: parent; name: "minus.circle.fill"; color: "#ff0000"; size: 32 }
        }
    )", QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    // The view gets the already created item rather than loading a URL.
    view.setContent(QUrl(), &component, item);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Rendering can take more than one frame, so the grab is retried until an opaque red pixel
    // shows.
    QTRY_VERIFY(holdsColour(view.grabWindow(), QColor(Qt::red)));
}

void TestSymbols::textStylesFollowThePlatformSizes_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::newRow("headline") << "headline" << 13 << int(QFont::Bold);
    QTest::newRow("subheadline") << "subheadline" << 11 << int(QFont::Normal);
    QTest::newRow("caption2") << "caption2" << 10 << int(QFont::Normal);
    QTest::newRow("title2") << "title2" << 17 << int(QFont::Normal);
    // A style the theme does not know falls back to body: 13 pixels, normal weight.
    QTest::newRow("unknown is body") << "loud" << 13 << int(QFont::Normal);
}

void TestSymbols::textStylesFollowThePlatformSizes()
{
    QFETCH(QString, style);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    // Each row builds its own Theme.
    const QFont font = Theme().font(style);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(int(font.weight()), weight);
}

QTEST_MAIN(TestSymbols)
#include "TestSymbols.moc"
