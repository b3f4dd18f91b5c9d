/*
 * Size rules for the multi-cat window: tile settings step at sizes 80 and 150, the caption halo is
 * picked by contrast, and each layout has its content size.
 */
#include "MultiCatMetrics.h"

#include <algorithm>
#include <cmath>

double MultiCatMetrics::tileCornerRadius(double size)
{
    // The thresholds are inclusive: size 150 gets 16, 149 gets 12 and 79 gets 8.
    if (size >= 150)
        return 16;
    return size >= 80 ? 12 : 8;
}

double MultiCatMetrics::nameFontSize(double size)
{
    if (size >= 150)
        return 12;
    return size >= 80 ? 10 : 9;
}

double MultiCatMetrics::captionFontSize(double size)
{
    if (size >= 150)
        return 11;
    return size >= 80 ? 10 : 9;
}

namespace {

// Relative luminance as contrast ratios are worked out, from sRGB.
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        // sRGB decoding: a channel at or below 0.04045 is linear, and brighter ones go through the
        // 2.4 power curve.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

QColor MultiCatMetrics::captionHalo(const QColor &caption)
{
    // Black wins when L exceeds about 0.179, where the squared sum passes 0.0525. White text gets
    // a black halo, and black text gets a white one.
    const double light = luminance(caption);
    // Against black the ratio is (L + 0.05) / 0.05, against white 1.05 / (L + 0.05).
    return (light + 0.05) * (light + 0.05) > 1.05 * 0.05 ? QColor(Qt::black) : QColor(Qt::white);
}

QSizeF MultiCatMetrics::contentSize(const QString &layout, double size, int count)
{
    // A count of zero or less is sized as one tile.
    const double n = std::max(count, 1);
    const double strip = toolbarHeight + toolbarInset;
    if (layout == QStringLiteral("verticalStack"))
        return {size + 16, n * (size + 4) + 12 + strip};
    if (layout == QStringLiteral("list"))
        return {std::max(250.0, size), 38 * n + strip};
    // Any other name, horizontalBar included, gets the horizontal row. Size 100 with 3 sessions
    // gives 340 × 156, where 156 is 100 + 16 + 34 + 6.
    return {(size + 8) * n + 16, size + 16 + strip};
}

QStringList MultiCatMetrics::toolbarLayoutModes(const QString &layout, bool snappedToSide)
{
    const QString list = QStringLiteral("list");
    // A list window offers verticalStack as its other layout only when snapped to a side;
    // otherwise it offers horizontalBar.
    if (layout == QStringLiteral("verticalStack") || (layout == list && snappedToSide))
        return {QStringLiteral("verticalStack"), list};
    return {QStringLiteral("horizontalBar"), list};
}
