/*
 * Serves the desktop's colours and fonts to QML as a singleton of constant properties. Colours
 * come from SystemColor, and fonts use the application font's family with a pixel size and weight
 * looked up by text-style name.
 */
#include "Theme.h"

#include "SystemColor.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace {
struct TextStyle
{
    qreal pixelSize;
    QFont::Weight weight;
};

TextStyle textStyle(const QString &name)
{
    static const QHash<QString, TextStyle> styles = {
        {QStringLiteral("largeTitle"), {26, QFont::Normal}},
        {QStringLiteral("title"), {22, QFont::Normal}},
        {QStringLiteral("title2"), {17, QFont::Normal}},
        {QStringLiteral("title3"), {15, QFont::Normal}},
        {QStringLiteral("headline"), {13, QFont::Bold}},
        {QStringLiteral("subheadline"), {11, QFont::Normal}},
        {QStringLiteral("body"), {13, QFont::Normal}},
        {QStringLiteral("callout"), {12, QFont::Normal}},
        {QStringLiteral("footnote"), {10, QFont::Normal}},
        {QStringLiteral("caption"), {10, QFont::Normal}},
        {QStringLiteral("caption2"), {10, QFont::Normal}},
    };
    // An unknown name gets 13 px at Normal weight, the same as "body".
    return styles.value(name, {13, QFont::Normal});
}
} // namespace

QColor Theme::green() const { return SystemColor::green(); }
QColor Theme::blue() const { return SystemColor::blue(); }
QColor Theme::yellow() const { return SystemColor::yellow(); }
QColor Theme::purple() const { return SystemColor::purple(); }
QColor Theme::red() const { return SystemColor::red(); }
QColor Theme::orange() const { return SystemColor::orange(); }
QColor Theme::grey() const { return SystemColor::grey(); }
QColor Theme::primaryText() const { return SystemColor::primaryText(); }
QColor Theme::secondaryText() const { return SystemColor::secondaryText(); }
QColor Theme::separator() const { return SystemColor::separator(); }

QString Theme::fontFamily() const
{
    return QGuiApplication::font().family();
}

QString Theme::monospaceFontFamily() const
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QFont Theme::font(const QString &textStyleName) const
{
    const TextStyle style = textStyle(textStyleName);
    return systemFont(style.pixelSize, style.weight);
}

QFont Theme::systemFont(qreal pixelSize, int weight) const
{
    QFont font(fontFamily());
    // Pixel sizes are whole numbers, so a fractional size is rounded: 12.5 becomes 13 and 12.4
    // becomes 12.
    font.setPixelSize(qRound(pixelSize));
    // The int is cast unchecked, so QML must pass a QFont::Weight value such as 500 for Medium.
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont Theme::monospacedFont(const QString &textStyleName) const
{
    // Size and weight come from the text style and only the family is replaced, so "headline"
    // gives a 13 px bold fixed-width font.
    QFont font = this->font(textStyleName);
    font.setFamily(monospaceFontFamily());
    return font;
}
