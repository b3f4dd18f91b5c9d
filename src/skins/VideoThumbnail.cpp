/*
 * Opens the video, decodes its first frame and returns that frame upright as an image. On any
 * failure it returns nothing and writes the decoder's message, or a plain one, into `*error`,
 * which must therefore not be null.
 */
#include "VideoThumbnail.h"

#include "VideoDecoder.h"

namespace VideoThumbnail {

std::optional<QImage> firstFrame(const QString &videoPath, QString *error)
{
    VideoDecoder decoder(videoPath);
    if (decoder.open() != VideoDecoder::OpenResult::Opened) {
        *error = decoder.errorString();
        return std::nullopt;
    }
    const AVFrame *frame = decoder.nextFrame();
    // A null frame without a decoder error means the stream ended before it gave any frame.
    if (!frame) {
        *error = decoder.atError() ? decoder.errorString() : QStringLiteral("The video holds no frame");
        return std::nullopt;
    }
    QImage image = decoder.toUprightImage(frame);
    if (image.isNull()) {
        *error = QStringLiteral("Could not convert the first frame");
        return std::nullopt;
    }
    return image;
}

} // namespace VideoThumbnail
