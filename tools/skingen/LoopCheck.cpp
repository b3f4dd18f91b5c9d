/*
 * Judges whether a frame sequence loops cleanly. add() shrinks each frame to kSide square, keeps
 * the first, and records the first and latest adjacent differences. closingStep() compares the
 * last added frame with the first.
 */
#include "LoopCheck.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kSide = 96;
}

void LoopCheck::add(const QImage &frame)
{
    const QImage small = reduced(frame);
    if (m_first.isNull()) {
        m_first = small;
    } else {
        // m_lastStep is overwritten on every add and ends as the final pair's step. m_firstStep is
        // set once, the -1 marking it unset.
        m_lastStep = difference(m_previous, small);
        if (m_firstStep < 0)
            m_firstStep = m_lastStep;
    }
    m_previous = small;
}

// For example, neighbouring steps 3 and 4 give a limit of 8.5, so a closing step of 8 passes and 9
// fails.
bool LoopCheck::isSeamless() const
{
    // Mean difference per channel value; a little slack for encoder noise on still scenes.
    return closingStep() <= 2 * neighbouringStep() + 0.5;
}

double LoopCheck::closingStep() const
{
    return difference(m_previous, m_first);
}

double LoopCheck::neighbouringStep() const
{
    return std::max(m_firstStep, m_lastStep);
}

double LoopCheck::meanDifference(const QImage &a, const QImage &b)
{
    return difference(reduced(a), reduced(b));
}

QImage LoopCheck::reduced(const QImage &frame)
{
    return frame.convertToFormat(QImage::Format_RGB32).scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double LoopCheck::difference(const QImage &a, const QImage &b)
{
    long long total = 0;
    for (int y = 0; y < kSide; ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < kSide; ++x) {
            total += std::abs(qRed(rowA[x]) - qRed(rowB[x])) + std::abs(qGreen(rowA[x]) - qGreen(rowB[x]))
                + std::abs(qBlue(rowA[x]) - qBlue(rowB[x]));
        }
    }
    // Divides by pixels times three channels, giving 0 to 255.
    return double(total) / (kSide * kSide * 3);
}
