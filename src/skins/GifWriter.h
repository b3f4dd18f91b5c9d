#pragma once

#include <QImage>
#include <QString>

#include <optional>

typedef struct GifFileType GifFileType;

// Writes an animated GIF89a, one full-canvas frame at a time, each with its own delay and
// palette. Pixels with alpha below 128 become transparent. One thread at a time.
//
//     GifWriter writer(path);
//     writer.open(200, 200, GifWriter::InfiniteLoop);
//     writer.addFrame(image, 10);    // 10 centiseconds
//     writer.finish();
class GifWriter
{
public:
    static constexpr int InfiniteLoop = 0;

    explicit GifWriter(const QString &path);
    ~GifWriter();
    GifWriter(const GifWriter &) = delete;
    GifWriter &operator=(const GifWriter &) = delete;

    // `loopCount`: how often players repeat the animation (InfiniteLoop for ever); none writes
    // no loop extension, so the animation plays once.
    bool open(int width, int height, std::optional<int> loopCount);
    // The image is drawn at the top-left of the canvas, cut to the canvas size.
    bool addFrame(const QImage &image, int delayCentiseconds);
    // Closes the file; it is complete only after this.
    bool finish();

    int frameCount() const { return m_frameCount; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &what);
    bool writeLoopExtension(int loopCount);

    QString m_path;
    QString m_error;
    GifFileType *m_gif = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_frameCount = 0;
};
