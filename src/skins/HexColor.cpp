/*
 * Turns colour text into a QColor in three steps. It trims non-alphanumeric code points from both
 * ends, reads the leading hexadecimal value, and chooses the layout by the trimmed text's length
 * in graphemes. That length counts every character, hex digit or not, and a length with no layout
 * stays opaque black.
 */
#include "HexColor.h"

#include <QTextBoundaryFinder>

namespace {
bool isAlphanumeric(char32_t codePoint)
{
    return QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}

QString trimmedToAlphanumerics(const QString &text)
{
    // Works on code points, so a surrogate pair is tested as one character.
    const QList<uint> codePoints = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = codePoints.size();
    while (first < last && !isAlphanumeric(codePoints.at(first)))
        ++first;
    while (last > first && !isAlphanumeric(codePoints.at(last - 1)))
        --last;
    const QList<uint> kept = codePoints.mid(first, last - first);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

int hexDigit(QChar character)
{
    const char16_t code = character.unicode();
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    if (code >= u'a' && code <= u'f')
        return code - u'a' + 10;
    if (code >= u'A' && code <= u'F')
        return code - u'A' + 10;
    return -1;
}

// Hexadecimal digits from the start, after an optional "0x" that a digit follows; stops at the
// first other character, 0 when none is read.
quint64 leadingHexValue(QStringView text)
{
    qsizetype position = 0;
    if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X') && hexDigit(text.at(2)) >= 0)
        position = 2;
    quint64 value = 0;
    for (; position < text.size() && hexDigit(text.at(position)) >= 0; ++position)
        value = value * 16 + quint64(hexDigit(text.at(position)));
    return value;
}

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each boundary after the start ends one grapheme, so empty text gives 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}
} // namespace

QColor HexColor::fromHex(const QString &text)
{
    const QString trimmed = trimmedToAlphanumerics(text);
    const quint64 v = leadingHexValue(trimmed);
    int alpha = 255;
    int red = 0;
    int green = 0;
    int blue = 0;
    switch (characterCount(trimmed)) {
    // Multiplying a digit by 17 doubles it: "#abc" gives 0xA * 17 = 170, then 187 and 204.
    case 3:
        red = int((v >> 8) * 17);
        green = int(((v >> 4) & 0xF) * 17);
        blue = int((v & 0xF) * 17);
        break;
    // "#1f1714" trims to "1f1714" and gives 31, 23 and 20.
    case 6:
        red = int(v >> 16);
        green = int((v >> 8) & 0xFF);
        blue = int(v & 0xFF);
        break;
    case 8:
        // A length of 8 allows at most 8 hex digits, so v >> 24 is at most 255. "80FF0000" gives
        // red with alpha 128.
        alpha = int(v >> 24);
        red = int((v >> 16) & 0xFF);
        green = int((v >> 8) & 0xFF);
        blue = int(v & 0xFF);
        break;
    default:
        break;
    }
    return QColor::fromRgb(red, green, blue, alpha);
}

