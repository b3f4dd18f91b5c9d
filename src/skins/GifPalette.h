#pragma once

#include <QImage>

#include <array>
#include <vector>

#include <gif_lib.h>

// The colour table and the pixel indices of one GIF frame. An image of at most 256 colours
// (transparent counting as one) keeps its colours exactly; a richer one is quantised.
class GifPalette
{
public:
    static constexpr int MapSize = 256;

    // `image` must be QImage::Format_ARGB32; alpha below 128 counts as transparent.
    static GifPalette fromImage(const QImage &image);

    const GifColorType *colours() const { return m_colours.data(); }
    const std::vector<GifPixelType> &indices() const { return m_indices; }
    // The index that stands for transparent pixels, or NO_TRANSPARENT_COLOR.
    int transparentIndex() const { return m_transparent; }

private:
    bool mapExactly(const QImage &image);
    void quantise(const QImage &image);

    std::array<GifColorType, MapSize> m_colours{};
    std::vector<GifPixelType> m_indices;
    int m_transparent = NO_TRANSPARENT_COLOR;
};
