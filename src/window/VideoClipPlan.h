#pragma once

#include <QSize>

// How a cat clip is kept in memory: the size of its pictures and which of its frames. A clip is
// kept sharp at the view's pixel size (never larger than the clip's own pictures) and at its full
// frame rate whenever it fits the budget; a longer clip first leaves frames out, down to one a
// second, and only then gets smaller pictures.
struct VideoClipPlan {
    // The least frame rate a clip is kept at before its pictures get smaller.
    static constexpr double MinFramesPerSecond = 1.0;

    QSize size;
    // Every how many decoded frames one is kept.
    int stride = 1;

    // `source` is the clip's upright size, `view` the size in pixels it is shown at.
    static VideoClipPlan make(QSize source, double seconds, double framesPerSecond, QSize view, qint64 budgetBytes);
};
