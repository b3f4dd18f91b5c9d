/*
 * Decodes a GIF with giflib over two handles. open() first runs countFrames on a handle of its
 * own, which refuses canvases beyond MaxCanvasPixels, counts complete frames, reads the
 * NETSCAPE2.0 loop count and closes again. Only then does it open m_gif and a transparent canvas.
 * Each readFrame runs readControl up to the next image, then drawImage, which undoes the previous
 * frame's disposal and paints onto the shared canvas, and returns a copy. Any failure sets
 * m_broken, which ends reading.
 */
#include "GifReader.h"

#include "MediaFile.h"

#include <gif_lib.h>

#include <cstring>
#include <vector>

namespace {
bool skipSubBlocks(GifFileType *gif, GifByteType *block)
{
    // giflib sets block to null after the last sub-block; each call reads the next one.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

bool skipImageData(GifFileType *gif)
{
    int codeSize = 0;
    GifByteType *block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return false;
    while (block) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// The canvas row of the n-th line of an interlaced image of `height` rows.
int interlacedRow(int n, int height)
{
    static const int offsets[] = {0, 4, 2, 1};
    static const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // Interlaced rows arrive in four passes: every 8th row from 0, every 8th from 4, every 4th
        // from 2, and every 2nd from 1. Height 10 gives passes of 2, 1, 2 and 5 rows, so n = 3
        // passes over 2 and 1 and maps to row 2.
        const int rows = height > offsets[pass] ? (height - offsets[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (n < rows)
            return offsets[pass] + n * steps[pass];
        n -= rows;
    }
    return -1;
}
} // namespace

GifReader::GifReader(const QString &path)
    : m_path(path)
{
}

GifReader::~GifReader()
{
    if (m_gif)
        DGifCloseFile(m_gif, nullptr);
}

GifFileType *GifReader::openFile()
{
    MediaFile file(m_path);
    if (!file.isOpen()) {
        m_error = file.errorString();
        return nullptr;
    }
    int error = 0;
    // giflib owns the descriptor from here on, also when it fails.
    GifFileType *gif = DGifOpenFileHandle(file.release(), &error);
    if (!gif)
        m_error = QString::fromUtf8(GifErrorString(error));
    return gif;
}

bool GifReader::open()
{
    if (!countFrames())
        return false;
    m_gif = openFile();
    if (!m_gif)
        return false;
    m_canvas = QImage(m_gif->SWidth, m_gif->SHeight, QImage::Format_ARGB32);
    if (m_canvas.isNull()) {
        m_error = QStringLiteral("Out of memory");
        return false;
    }
    m_canvas.fill(Qt::transparent);
    return true;
}

bool GifReader::countFrames()
{
    GifFileType *gif = openFile();
    if (!gif)
        return false;
    // A 64-bit product, because two 16-bit sides can exceed int; a zero side gives 0 and is
    // refused.
    const qint64 pixels = qint64(gif->SWidth) * gif->SHeight;
    if (pixels <= 0 || pixels > MaxCanvasPixels) {
        m_error = QStringLiteral("Canvas of %1x%2 pixels is not supported").arg(gif->SWidth).arg(gif->SHeight);
        DGifCloseFile(gif, nullptr);
        return false;
    }
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    // A read error ends the count quietly: the frames counted so far stand, and open() still
    // succeeds, even with no frame.
    while (record != TERMINATE_RECORD_TYPE && DGifGetRecordType(gif, &record) != GIF_ERROR) {
        if (record == IMAGE_DESC_RECORD_TYPE) {
            // Only complete frames count; a truncated tail is no frame.
            if (DGifGetImageDesc(gif) == GIF_ERROR || !skipImageData(gif))
                break;
            ++m_frameCount;
        } else if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                break;
            // block[0] is the sub-block length, and 11 identifier bytes follow. In the next
            // sub-block, bytes 03 01 05 00 give sub-id 1 and the little-endian count 5.
            const bool netscape = code == APPLICATION_EXT_FUNC_CODE && block && block[0] >= 11
                && std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
            if (netscape && DGifGetExtensionNext(gif, &block) != GIF_ERROR && block && block[0] >= 3
                && block[1] == 1)
                m_loopCount = block[2] | (block[3] << 8);
            if (!skipSubBlocks(gif, block))
                break;
        }
    }
    DGifCloseFile(gif, nullptr);
    return true;
}

std::optional<GifReader::Frame> GifReader::readFrame()
{
    if (!m_gif || m_broken)
        return std::nullopt;
    // Defaults for an image with no graphic control block before it: no disposal, no transparent
    // index (-1 matches no pixel) and no delay.
    Control control;
    if (!readControl(&control) || !drawImage(control)) {
        m_broken = true;
        return std::nullopt;
    }
    return Frame{m_canvas.copy(), control.delay};
}

bool GifReader::readControl(Control *control)
{
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    // Returns at the image descriptor record without reading it, since drawImage reads it. A later
    // graphic control block overwrites an earlier one.
    while (DGifGetRecordType(m_gif, &record) != GIF_ERROR) {
        if (record == IMAGE_DESC_RECORD_TYPE)
            return true;
        if (record == TERMINATE_RECORD_TYPE)
            return false;
        if (record != EXTENSION_RECORD_TYPE)
            continue;
        int code = 0;
        GifByteType *block = nullptr;
        if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR)
            return false;
        GraphicsControlBlock gcb{};
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4
            && DGifExtensionToGCB(block[0], block + 1, &gcb) != GIF_ERROR) {
            control->disposal = gcb.DisposalMode;
            control->transparent = gcb.TransparentColor;
            control->delay = gcb.DelayTime;
        }
        if (!skipSubBlocks(m_gif, block))
            return false;
    }
    return false;
}

bool GifReader::drawImage(const Control &control)
{
    if (DGifGetImageDesc(m_gif) == GIF_ERROR)
        return false;
    const GifImageDesc &desc = m_gif->Image;
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : m_gif->SColorMap;
    if (!map)
        return false;
    // The previous frame is disposed before this frame's pixels, including in the zero-size case;
    // m_previousRect is then empty, so it happens once.
    disposePrevious();
    if (desc.Width <= 0 || desc.Height <= 0)
        return skipImageData(m_gif);

    const QRect rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height).intersected(m_canvas.rect());
    // Saved before drawing and clipped to the same rect, so disposePrevious can paste it back over
    // this frame's pixels.
    if (control.disposal == DISPOSE_PREVIOUS)
        m_saved = m_canvas.copy(rect);
    std::vector<GifPixelType> line(size_t(desc.Width));
    // Every row is read, even one outside the canvas, because giflib returns rows in order and the
    // decoder must advance.
    for (int n = 0; n < desc.Height; ++n) {
        if (DGifGetLine(m_gif, line.data(), desc.Width) == GIF_ERROR)
            return false;
        const int y = desc.Top + (desc.Interlace ? interlacedRow(n, desc.Height) : n);
        if (y < rect.top() || y > rect.bottom())
            continue;
        auto *out = reinterpret_cast<QRgb *>(m_canvas.scanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const int index = line[size_t(x - desc.Left)];
            // Transparent and out-of-palette indices leave the canvas pixel as earlier frames left
            // it; other pixels are written opaque.
            if (index == control.transparent || index >= map->ColorCount)
                continue;
            const GifColorType &colour = map->Colors[index];
            out[x] = qRgb(colour.Red, colour.Green, colour.Blue);
        }
    }
    m_previousDisposal = control.disposal;
    m_previousRect = rect;
    return true;
}

void GifReader::disposePrevious()
{
    if (m_previousRect.isEmpty())
        return;
    // Background disposal clears the area to fully transparent, not to a background colour.
    if (m_previousDisposal == DISPOSE_BACKGROUND) {
        for (int y = m_previousRect.top(); y <= m_previousRect.bottom(); ++y) {
            auto *out = reinterpret_cast<QRgb *>(m_canvas.scanLine(y));
            std::fill(out + m_previousRect.left(), out + m_previousRect.right() + 1, QRgb(0));
        }
    } else if (m_previousDisposal == DISPOSE_PREVIOUS && !m_saved.isNull()) {
        // 4 bytes per ARGB32 pixel. m_saved has exactly the size of m_previousRect, since both
        // come from the same rect.
        for (int y = 0; y < m_saved.height(); ++y)
            std::memcpy(m_canvas.scanLine(m_previousRect.top() + y) + m_previousRect.left() * 4,
                        m_saved.constScanLine(y), size_t(m_saved.width()) * 4);
    }
    m_previousRect = QRect();
}
