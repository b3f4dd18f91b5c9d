/*
 * Turns one ARGB32 frame into a GIF colour table and one palette index per pixel. fromImage first
 * tries mapExactly, which gives each distinct colour its own entry through a small hash table. If
 * a 257th colour turns up, it gives up and quantise reduces the frame instead, overwriting every
 * index. In both paths a pixel with alpha below 128 maps to one transparent entry, whose index
 * ends up in m_transparent.
 */
#include "GifPalette.h"

namespace {
constexpr QRgb kTransparent = 0;

QRgb keyOf(QRgb pixel)
{
    // Folds alpha into two cases: below 128 every colour becomes key 0, otherwise alpha is forced
    // to 0xFF. For example 0x7F123456 gives 0 and 0x80123456 gives 0xFF123456.
    return qAlpha(pixel) < 128 ? kTransparent : (pixel | 0xFF000000u);
}

// A small open-addressing map from colour to palette index; frames rarely hold many colours.
class ColourTable
{
public:
    // The colour's index, a new one while fewer than `limit` exist, or -1 when full.
    int indexOf(QRgb key, int limit)
    {
        // A multiplicative hash keeping the low 10 bits, with collisions probing the next slot. At
        // most 256 of the 1024 slots are ever filled, so the probe always reaches an empty slot.
        size_t slot = (key * 2654435761u) & (kSlots - 1);
        while (m_keys[slot] != kEmpty) {
            if (m_keys[slot] == key)
                return m_values[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        if (m_count >= limit)
            return -1;
        m_keys[slot] = key;
        m_values[slot] = m_count;
        return m_count++;
    }

private:
    static constexpr size_t kSlots = 1024;
    static constexpr QRgb kEmpty = 0x00FFFFFFu; // fully transparent never is a key except kTransparent (0)
    std::array<QRgb, kSlots> m_keys = [] {
        std::array<QRgb, kSlots> keys{};
        keys.fill(kEmpty);
        return keys;
    }();
    std::array<int, kSlots> m_values{};
    int m_count = 0;
};
} // namespace

GifPalette GifPalette::fromImage(const QImage &image)
{
    GifPalette palette;
    // One index per pixel; the size_t product keeps large frames from overflowing int.
    palette.m_indices.resize(size_t(image.width()) * size_t(image.height()));
    if (!palette.mapExactly(image))
        palette.quantise(image);
    return palette;
}

bool GifPalette::mapExactly(const QImage &image)
{
    ColourTable table;
    GifPixelType *out = m_indices.data();
    QRgb lastKey = 1; // no valid key: alpha 0 with colour bits set
    int lastIndex = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb key = keyOf(line[x]);
            // Runs of one colour skip the table lookup. lastKey starts at 1, which keyOf never
            // returns, so the first pixel always looks up.
            if (key != lastKey) {
                lastIndex = table.indexOf(key, MapSize);
                if (lastIndex < 0)
                    return false;
                lastKey = key;
                if (key == kTransparent)
                    m_transparent = lastIndex;
                m_colours[size_t(lastIndex)] = {GifByteType(qRed(key)), GifByteType(qGreen(key)),
                                                GifByteType(qBlue(key))};
            }
            *out++ = GifPixelType(lastIndex);
        }
    }
    return true;
}

void GifPalette::quantise(const QImage &image)
{
    const size_t count = m_indices.size();
    std::vector<GifByteType> red(count), green(count), blue(count);
    bool anyTransparent = false;
    size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++i) {
            red[i] = GifByteType(qRed(line[x]));
            green[i] = GifByteType(qGreen(line[x]));
            blue[i] = GifByteType(qBlue(line[x]));
            anyTransparent = anyTransparent || qAlpha(line[x]) < 128;
        }
    }
    // Keep the last entry free for transparency when the frame has any.
    int size = anyTransparent ? MapSize - 1 : MapSize;
    // Unused entries stay black. With transparency, entry 255 stays black too, since the quantiser
    // is given at most 255 entries.
    m_colours.fill(GifColorType{0, 0, 0});
    GifQuantizeBuffer(unsigned(image.width()), unsigned(image.height()), &size, red.data(), green.data(),
                      blue.data(), m_indices.data(), m_colours.data());
    if (!anyTransparent)
        return;
    // The quantiser also saw the colour channels of transparent pixels; this pass overwrites their
    // indices with the reserved last entry.
    m_transparent = MapSize - 1;
    i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++i) {
            if (qAlpha(line[x]) < 128)
                m_indices[i] = GifPixelType(m_transparent);
        }
    }
}
