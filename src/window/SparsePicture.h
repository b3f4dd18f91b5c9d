#pragma once

#include <QImage>
#include <QList>

// The pixels of a picture that show anything, laid over other pictures of its size one by one:
// where little of it shows (a line, a caption), cheaper than blending the whole picture.
class SparsePicture
{
public:
    SparsePicture() = default;
    explicit SparsePicture(const QImage &picture);

    // The size of the picture it was made from.
    QSize size() const { return m_size; }
    // Source-over, as the raster engine draws; `picture` is premultiplied. Pixels beyond it are
    // left out.
    void drawOn(QImage &picture) const;

private:
    struct Pixel
    {
        int x = 0;
        int y = 0;
        QRgb premultiplied = 0;
    };

    QSize m_size;
    QList<Pixel> m_pixels;
};
