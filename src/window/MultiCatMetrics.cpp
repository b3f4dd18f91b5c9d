#include "MultiCatMetrics.h"

#include <algorithm>

double MultiCatMetrics::tileCornerRadius(double size)
{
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

QSizeF MultiCatMetrics::contentSize(const QString &layout, double size, int count)
{
    const double n = std::max(count, 1);
    const double strip = toolbarHeight + toolbarInset;
    if (layout == QStringLiteral("verticalStack"))
        return {size + 16, n * (size + 4) + 12 + strip};
    if (layout == QStringLiteral("list"))
        return {std::max(250.0, size), 38 * n + strip};
    return {(size + 8) * n + 16, size + 16 + strip};
}

QStringList MultiCatMetrics::toolbarLayoutModes(const QString &layout, bool snappedToSide)
{
    const QString list = QStringLiteral("list");
    if (layout == QStringLiteral("verticalStack") || (layout == list && snappedToSide))
        return {QStringLiteral("verticalStack"), list};
    return {QStringLiteral("horizontalBar"), list};
}
