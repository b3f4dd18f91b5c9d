#pragma once

#include <QImage>
#include <QList>

#include <algorithm>

// A clip decoded once into the pictures a view shows, replayed from memory in a loop.
struct DecodedVideoClip {
    QList<QImage> frames;
    // When each frame starts within the loop, rising from 0.
    QList<qint64> startsMs;
    qint64 loopMs = 1;
    qint64 bytes = 0;

    // The frame shown `positionMs` after the loop began, for any position from 0 on.
    int frameAt(qint64 positionMs) const
    {
        const qint64 within = positionMs % loopMs;
        const auto after = std::upper_bound(startsMs.cbegin(), startsMs.cend(), within);
        return int(std::max<qsizetype>(0, after - startsMs.cbegin() - 1));
    }

    // When the frame after the one shown at `positionMs` starts, on the same scale.
    qint64 nextStartAfter(qint64 positionMs) const
    {
        const qint64 within = positionMs % loopMs;
        const auto after = std::upper_bound(startsMs.cbegin(), startsMs.cend(), within);
        return positionMs - within + (after == startsMs.cend() ? loopMs : *after);
    }
};
