/*
 * Converts one GIF into a skin's square GIF on a worker thread. processGIF() wraps the caller's
 * progress handler so that each report is posted to the main thread, runs convert(), and then
 * posts one completion: the failure as a DomainError, or success with the destination path.
 * convert() checks the file and a decode budget, then either copies a near-square GIF as it is or
 * crops every frame to the centred square through GifReader and GifWriter, reporting progress from
 * 0.1 to 0.9.
 */
#include "GIFProcessor.h"

#include "GIFProcessingError.h"
#include "GifReader.h"
#include "GifWriter.h"
#include "MediaFile.h"

#include "platform/Console.h"
#include "platform/MainThreadPost.h"

#include <QFileInfo>

#include <variant>

namespace {
// Width and height may differ by up to this many pixels and still count as square: 400x409 is
// copied, 400x410 is cropped.
constexpr int kSquarenessTolerance = 9;
// The delay given to a frame that carries none: 10 centiseconds, a tenth of a second.
constexpr int kDefaultDelayCentiseconds = 10;

using Failure = std::variant<GIFProcessingError, DomainError>;

// Brings both kinds of failure to the DomainError that MediaResult carries.
DomainError toDomainError(const Failure &failure)
{
    if (const auto *gifError = std::get_if<GIFProcessingError>(&failure))
        return gifError->toDomainError();
    return std::get<DomainError>(failure);
}

// The conversion proper; reports through `report` and gives the failure, if any.
std::optional<Failure> convert(const QString &source, const QString &destination,
                               const std::function<void(const QString &, double)> &report,
                               const std::atomic<bool> *cancelled, bool *finishedWithReport)
{
    if (!QFileInfo::exists(source))
        return GIFProcessingError::fileNotFound();
    GifReader reader(source);
    if (!reader.open())
        return GIFProcessingError::loadFailed(QStringLiteral("Could not create image source"));
    const int count = reader.frameCount();
    if (count < 1)
        return GIFProcessingError::noFrames();
    const QSize canvas = reader.canvasSize();
    // qint64 keeps the product from overflowing int: a 1000x1000 canvas with 600 frames is
    // 600,000,000 pixels, over the budget, and is refused before any frame is decoded.
    if (qint64(canvas.width()) * canvas.height() * count > GIFProcessor::DecodeBudgetPixels) {
        return GIFProcessingError::loadFailed(
            QStringLiteral("Its %1x%2 canvas times its %3 frames exceeds the limit of %4 million pixels")
                .arg(canvas.width()).arg(canvas.height()).arg(count).arg(GIFProcessor::DecodeBudgetPixels / 1'000'000));
    }
    std::optional<GifReader::Frame> first = reader.readFrame();
    if (!first)
        return GIFProcessingError::loadFailed(QStringLiteral("Could not extract first frame"));
    // Squareness is judged by the first frame's image, not by the canvas.
    const int width = first->image.width();
    const int height = first->image.height();

    if (std::abs(width - height) <= kSquarenessTolerance) {
        Console::printLine(QStringLiteral("✅ GIF already square, skipping crop"));
        // The 1.0 is reported before the copy, and finishedWithReport stays false, so processGIF
        // does not report Finalizing a second time.
        report(QStringLiteral("Finalizing..."), 1.0);
        if (const std::optional<QString> failure = MediaFile::copyReplacing(source, destination))
            return fileSystemError(*failure);
        return std::nullopt;
    }

    const int side = std::min(width, height);
    // Example: 600x400 gives a side of 400 and a square starting at (100, 0).
    const QRect square((width - side) / 2, (height - side) / 2, side, side);
    Console::printLine(QStringLiteral("📐 Cropping GIF from %1x%2 to %3x%3").arg(width).arg(height).arg(side));
    GifWriter writer(destination);
    if (!writer.open(side, side, reader.loopCount()))
        return GIFProcessingError::writeFailed(QStringLiteral("Could not create image destination"));
    report(QStringLiteral("Cropping to square..."), 0.1);
    for (int i = 0; i < count; ++i) {
        // Checked before each frame, so cancelling takes effect within one frame.
        if (cancelled && *cancelled)
            return GIFProcessingError::writeFailed(QStringLiteral("Cancelled"));
        // The first frame, already read to get its size, is reused rather than read again.
        std::optional<GifReader::Frame> frame = i == 0 ? std::move(first) : reader.readFrame();
        // An unreadable frame is skipped rather than fatal; if every frame is skipped, the
        // frameCount check after the loop fails.
        if (!frame) {
            Console::printLine(QStringLiteral("⚠️ Could not extract frame %1, skipping").arg(i));
            continue;
        }
        const QImage cropped = frame->image.copy(square);
        if (cropped.isNull())
            return GIFProcessingError::cropFailed(QStringLiteral("Could not crop frame %1").arg(i));
        if (!writer.addFrame(cropped, frame->delayCentiseconds.value_or(kDefaultDelayCentiseconds)))
            return GIFProcessingError::writeFailed(QStringLiteral("Could not finalize GIF"));
        // Progress climbs from 0.1 to 0.9 in equal steps; with 4 frames it reports 0.3, 0.5, 0.7
        // and 0.9.
        report(QStringLiteral("Cropping to square..."), 0.1 + 0.8 * (i + 1) / count);
    }
    report(QStringLiteral("Writing frames..."), 0.9);
    if (writer.frameCount() == 0 || !writer.finish())
        return GIFProcessingError::writeFailed(QStringLiteral("Could not finalize GIF"));
    Console::printLine(QStringLiteral("✅ GIF cropped to square: ") + QFileInfo(source).fileName());
    *finishedWithReport = true;
    return std::nullopt;
}
} // namespace

void GIFProcessor::processGIF(const QString &source, const QString &destination, ProgressHandler progress,
                              Completion completion, const MainThreadPost &post,
                              const std::atomic<bool> *cancelled)
{
    // Capturing by reference is enough here, because convert() runs and returns within this call.
    const auto report = [&post, &progress](const QString &text, double fraction) {
        post([progress, text, fraction] { progress(text, fraction); });
    };
    report(QStringLiteral("Loading GIF..."), 0.0);
    bool finishedWithReport = false;
    const std::optional<Failure> failure = convert(source, destination, report, cancelled, &finishedWithReport);
    if (failure) {
        const DomainError error = toDomainError(*failure);
        Console::printLine(QStringLiteral("❌ GIF processing failed: ") + error.description);
        post([completion, error] { completion(MediaResult::failure(error)); });
        return;
    }
    // The last report and the completion travel together, so nothing can come between them.
    post([progress, completion, destination, finishedWithReport] {
        // Only the cropping path defers its final report to here; the copy path has already posted
        // its 1.0.
        if (finishedWithReport)
            progress(QStringLiteral("Finalizing..."), 1.0);
        completion(MediaResult::success(destination));
    });
}
