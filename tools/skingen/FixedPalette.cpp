/*
 * Builds one colour table from sample frames and snaps images to it. The constructor counts each
 * pixel colour across all samples, ranks the colours by use and keeps at most kSize of them. map()
 * then replaces each pixel through nearest(), which searches that table and memoises every answer
 * in m_cache, so a colour repeated across frames is searched only once.
 */
#include "FixedPalette.h"

#include <algorithm>
#include <limits>

namespace {
// Few colours: the flat colours of the drawing and the commonest edge blends, which keeps the file small.
constexpr int kSize = 48;
}

FixedPalette::FixedPalette(const QList<QImage> &samples)
{
    QHash<QRgb, qint64> counts;
    for (const QImage &sample : samples) {
        // RGB32 lets each scanline be read as QRgb, and forcing alpha to FF makes colours that
        // differ only in alpha count once.
        const QImage image = sample.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                ++counts[line[x] | 0xFF000000];
        }
    }
    QList<std::pair<qint64, QRgb>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.value(), it.key()});
    // Most used first; equal counts by colour, so that the table does not depend on hashing.
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // With fewer distinct colours than kSize, all of them are kept.
    for (qsizetype i = 0; i < std::min<qsizetype>(kSize, ranked.size()); ++i)
        m_colours.append(ranked.at(i).second);
}

QImage FixedPalette::map(const QImage &image)
{
    // The output is ARGB32, but every pixel written is opaque.
    QImage mapped = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < mapped.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(mapped.scanLine(y));
        for (int x = 0; x < mapped.width(); ++x)
            line[x] = nearest(line[x] | 0xFF000000);
    }
    return mapped;
}

QRgb FixedPalette::nearest(QRgb colour)
{
    const auto cached = m_cache.constFind(colour);
    if (cached != m_cache.cend())
        return *cached;
    // If the table is empty, best stays the input colour and the pixel is left unchanged.
    QRgb best = colour;
    int bestDistance = std::numeric_limits<int>::max();
    for (QRgb candidate : std::as_const(m_colours)) {
        const int dr = qRed(candidate) - qRed(colour);
        const int dg = qGreen(candidate) - qGreen(colour);
        const int db = qBlue(candidate) - qBlue(colour);
        // This is a weighted squared distance. A miss of 10 in green costs 400, while the same
        // miss in blue costs 200. The largest value, 9 × 255², still fits in an int.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // Strict less-than keeps the earlier, more used colour when two candidates tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    // The cache gains one entry per distinct input colour and is never cleared.
    m_cache.insert(colour, best);
    return best;
}
