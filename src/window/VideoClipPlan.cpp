#include "VideoClipPlan.h"

#include <algorithm>
#include <cmath>

namespace {
QSize scaled(QSize size, double scale)
{
    return {std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale)))};
}

double bytesOf(QSize size, double frames)
{
    return frames * 4.0 * size.width() * size.height();
}
} // namespace

VideoClipPlan VideoClipPlan::make(QSize source, double seconds, double framesPerSecond, QSize view, qint64 budgetBytes)
{
    // The part of the clip that fills the view, in the clip's own pixels, against the view's.
    const double fill = std::min({1.0, double(source.width()) / view.width(), double(source.height()) / view.height()});
    const QSize sharp = scaled(view, fill);
    const double rate = framesPerSecond > 0 ? framesPerSecond : 30.0;
    const double frames = std::max(1.0, std::round(std::max(0.0, seconds) * rate));
    const double budget = double(std::max<qint64>(1, budgetBytes));
    // Leaving out more frames than the clip has keeps nothing more.
    const int maxStride = int(std::clamp(std::floor(rate / MinFramesPerSecond), 1.0, std::min(frames, 1e6)));
    const double least = std::ceil(bytesOf(sharp, frames) / budget);
    for (int stride = int(std::clamp(least, 1.0, maxStride + 1.0)); stride <= maxStride; ++stride) {
        if (bytesOf(sharp, std::ceil(frames / stride)) <= budget)
            return {sharp, stride};
    }
    const double kept = std::ceil(frames / maxStride);
    QSize smaller = scaled(sharp, std::sqrt(budget / bytesOf(sharp, kept)));
    // Rounding up may cross the budget by a row: one pixel less each way keeps within it.
    if (bytesOf(smaller, kept) > budget)
        smaller = QSize(std::max(1, smaller.width() - 1), std::max(1, smaller.height() - 1));
    return {smaller, maxStride};
}
