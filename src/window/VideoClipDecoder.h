#pragma once

#include "DecodedVideoClip.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// Decodes a cat clip once into the pictures its views show: upright, cropped to fill `size`
// pixels, with the corners cut to `radius` pixels. Within `budgetBytes`, as VideoClipPlan says:
// a clip that would take more is kept at fewer frames a second, and past that at a smaller size,
// which the view stretches. Runs on any thread; `cancelled` ends the work early; `firstPicture`,
// when given, gets the first picture as soon as it is made, so that a view need not wait for the
// whole clip.
class VideoClipDecoder
{
public:
    struct Result {
        std::shared_ptr<const DecodedVideoClip> clip;
        QString error;
    };

    // Every bundled clip at its full rate and at its own size (3 s of 512x512 pictures).
    static constexpr qint64 DefaultBudgetBytes = 96LL * 1024 * 1024;

    using FirstPicture = std::function<void(const QImage &picture)>;

    static Result decode(const QString &path, QSize size, qreal radius, const std::atomic_bool &cancelled,
                         qint64 budgetBytes = DefaultBudgetBytes, const FirstPicture &firstPicture = {});
};
