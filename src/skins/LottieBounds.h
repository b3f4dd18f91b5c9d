#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What a Lottie document may ask of the player, checked on its JSON before rlottie reads it: how
// long it plays, how large its canvas is and how much one frame draws. Every number here comes
// from the file, so none of them is trusted to size memory or work; a tiny canvas does not buy a
// longer animation, nor a short one more shapes. The limits lie far above what a drawn cat needs.
class LottieBounds
{
public:
    static constexpr double MaxFrameRate = 120;
    // Ten minutes at 60 frames a second, and ten minutes whatever the rate.
    static constexpr double MaxFrames = 36'000;
    static constexpr double MaxSeconds = 600;
    static constexpr double MaxSide = 8'192;
    // Layers as drawn: a precomposition counts once for each place that shows it.
    static constexpr double MaxLayers = 1'000;
    // Shapes and masks as drawn, each repeater's copies multiplied in (nested ones too).
    static constexpr double MaxShapes = 10'000;
    static constexpr int MaxNesting = 16;
    // All the pictures of the animation together (rlottie keeps each decoded, four bytes a pixel).
    static constexpr double MaxPicturePixels = 16'000'000;

    // Why the document cannot be played, in words for the person who chose it; none when it can.
    static std::optional<QString> refusal(const QJsonObject &document);

    LottieBounds() = delete;
};
