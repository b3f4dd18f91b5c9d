#pragma once

#include "DecodedVideoClip.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

// Decodes a cat clip once into the pictures its views show: upright, cropped to fill `size`
// pixels, with the corners cut to `radius` pixels. Within `budgetBytes`: a clip that would take
// more is kept at a smaller size (at least half the view's, which the view stretches), and then
// at fewer frames a second. Runs on any thread; `cancelled` ends the work early.
class VideoClipDecoder
{
public:
    struct Result {
        std::shared_ptr<const DecodedVideoClip> clip;
        QString error;
    };

    static constexpr qint64 DefaultBudgetBytes = 48LL * 1024 * 1024;

    static Result decode(const QString &path, QSize size, qreal radius, const std::atomic_bool &cancelled,
                         qint64 budgetBytes = DefaultBudgetBytes);
};
