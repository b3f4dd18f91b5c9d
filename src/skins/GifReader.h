#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

typedef struct GifFileType GifFileType;

// Reads an animated GIF frame by frame and composites each frame onto the canvas with the
// disposal modes, as viewers show it. Built for files of unknown origin: frame rectangles are
// clipped to the canvas, pixel indices outside the palette are left transparent, and canvases
// above MaxCanvasPixels and files that are not regular files are refused. One thread at a time.
class GifReader
{
public:
    static constexpr qint64 MaxCanvasPixels = 4096 * 4096;

    struct Frame {
        QImage image;                        // the whole canvas, QImage::Format_ARGB32
        std::optional<int> delayCentiseconds; // none when the frame has no graphic control block
    };

    explicit GifReader(const QString &path);
    ~GifReader();
    GifReader(const GifReader &) = delete;
    GifReader &operator=(const GifReader &) = delete;

    // Reads the header and counts the frames. False when the file is no GIF or too large.
    bool open();
    QSize canvasSize() const { return m_canvas.size(); }
    int frameCount() const { return m_frameCount; }
    // The repeat count of the NETSCAPE2.0 extension (0 = for ever), none when absent.
    std::optional<int> loopCount() const { return m_loopCount; }
    QString errorString() const { return m_error; }

    // The next frame in file order, or none when it cannot be decoded; after a damaged frame
    // the rest of the file is out of reach too.
    std::optional<Frame> readFrame();

private:
    struct Control {
        int disposal = 0;
        int transparent = -1;
        std::optional<int> delay;
    };

    bool countFrames();
    bool readControl(Control *control);
    bool drawImage(const Control &control);
    void disposePrevious();
    GifFileType *openFile();

    QString m_path;
    QString m_error;
    GifFileType *m_gif = nullptr;
    QImage m_canvas;
    int m_frameCount = 0;
    std::optional<int> m_loopCount;
    bool m_broken = false;
    int m_previousDisposal = 0;
    QRect m_previousRect;
    QImage m_saved;
};
