/*
 * Encodes GIF89a through giflib in the order the format needs. open() writes the screen descriptor
 * and, optionally, the loop extension. Each addFrame writes a graphic control extension, then a
 * full-canvas image with its own GifPalette colour table, then its pixels; finish() closes the
 * file. fail() records the error and closes the handle, so after any failure later addFrame and
 * finish calls return false.
 */
#include "GifWriter.h"

#include "GifPalette.h"

#include <gif_lib.h>

GifWriter::GifWriter(const QString &path)
    : m_path(path)
{
}

GifWriter::~GifWriter()
{
    if (m_gif)
        EGifCloseFile(m_gif, nullptr);
}

bool GifWriter::open(int width, int height, std::optional<int> loopCount)
{
    // Width and height are 16-bit fields in the screen descriptor.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        m_error = QStringLiteral("Invalid GIF size %1x%2").arg(width).arg(height);
        return false;
    }
    int error = 0;
    // false means no check for an existing file, so one already there is overwritten.
    m_gif = EGifOpenFileName(m_path.toUtf8().constData(), false, &error);
    if (!m_gif)
        return fail(QString::fromUtf8(GifErrorString(error)));
    m_width = width;
    m_height = height;
    EGifSetGifVersion(m_gif, true);
    // Colour resolution 8, background index 0 and no global colour table; each frame brings its
    // own.
    if (EGifPutScreenDesc(m_gif, width, height, 8, 0, nullptr) == GIF_ERROR)
        return fail(QString::fromUtf8(GifErrorString(m_gif->Error)));
    return !loopCount || writeLoopExtension(*loopCount);
}

bool GifWriter::writeLoopExtension(int loopCount)
{
    static const char netscape[] = "NETSCAPE2.0";
    // Sub-block id 1, then the count low byte first: 300 gives 1, 0x2C, 0x01. Only the low 16 bits
    // are stored.
    const unsigned char loop[] = {1, static_cast<unsigned char>(loopCount & 0xFF),
                                  static_cast<unsigned char>((loopCount >> 8) & 0xFF)};
    if (EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(m_gif, 11, netscape) == GIF_ERROR
        || EGifPutExtensionBlock(m_gif, sizeof loop, loop) == GIF_ERROR
        || EGifPutExtensionTrailer(m_gif) == GIF_ERROR)
        return fail(QString::fromUtf8(GifErrorString(m_gif->Error)));
    return true;
}

bool GifWriter::addFrame(const QImage &image, int delayCentiseconds)
{
    if (!m_gif)
        return false;
    QImage canvas = image.convertToFormat(QImage::Format_ARGB32);
    if (canvas.size() != QSize(m_width, m_height))
        canvas = canvas.copy(0, 0, m_width, m_height);
    const GifPalette palette = GifPalette::fromImage(canvas);

    // Every frame covers the whole canvas, so each one replaces the one before.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND;
    // The delay field holds 16 bits.
    control.DelayTime = qBound(0, delayCentiseconds, 0xFFFF);
    control.TransparentColor = palette.transparentIndex();
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);

    ColorMapObject *colorMap = GifMakeMapObject(GifPalette::MapSize, palette.colours());
    // The indices span width * height, since the canvas has exactly that size, and go out in one
    // call as a non-interlaced image.
    const bool written = colorMap
        && EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR
        && EGifPutImageDesc(m_gif, 0, 0, m_width, m_height, false, colorMap) != GIF_ERROR
        && EGifPutLine(m_gif, const_cast<GifPixelType *>(palette.indices().data()),
                       m_width * m_height) != GIF_ERROR;
    // Freed whether or not writing succeeded.
    GifFreeMapObject(colorMap);
    if (!written)
        return fail(QString::fromUtf8(GifErrorString(m_gif->Error)));
    ++m_frameCount;
    return true;
}

bool GifWriter::finish()
{
    if (!m_gif)
        return false;
    int error = 0;
    const int result = EGifCloseFile(m_gif, &error);
    // Dropped on error too, so the destructor does not close it a second time.
    m_gif = nullptr;
    if (result == GIF_ERROR) {
        m_error = QString::fromUtf8(GifErrorString(error));
        return false;
    }
    return true;
}

bool GifWriter::fail(const QString &what)
{
    m_error = what;
    if (m_gif)
        EGifCloseFile(m_gif, nullptr);
    m_gif = nullptr;
    return false;
}
