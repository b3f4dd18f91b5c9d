/*
 * Validates a chosen Lottie file and renders its thumbnail. validate goes from cheap checks to
 * costly ones: existence, the document's read status, the top-level keys v, fr, w, h and layers,
 * the player's refusal, then a real rlottie load. generateThumbnail goes through the same
 * LottieDocument::load, so a file the player refuses yields no thumbnail.
 */
#include "LottieValidator.h"

#include "LottieDocument.h"
#include "ThumbnailFile.h"

#include "platform/Console.h"

#include <QFileInfo>

#include <rlottie.h>

std::optional<LottieValidationError> LottieValidator::validate(const QString &path)
{
    if (!QFileInfo::exists(path))
        return LottieValidationError::fileNotFound();
    const LottieDocument document = LottieDocument::read(path);
    switch (document.status()) {
    case LottieDocument::Status::Parsed:
        break;
    case LottieDocument::Status::TooLarge:
    case LottieDocument::Status::TooDeep:
    case LottieDocument::Status::RepeatedKey:
    case LottieDocument::Status::OverBudget:
        // Refusals found while reading carry their own reason into the LoadFailed text.
        return LottieValidationError::loadFailed(document.refusal());
    case LottieDocument::Status::Unreadable:
    case LottieDocument::Status::NotAnObject:
        // An unreadable file is reported as invalid JSON too.
        return LottieValidationError::invalidJSON();
    }
    for (const char *key : {"v", "fr", "w", "h", "layers"}) {
        if (!document.object().contains(QLatin1String(key)))
            return LottieValidationError::missingRequiredFields();
    }
    // Refused here what the player would refuse to play, so that no skin is made that shows nothing.
    if (const std::optional<QString> refusal = document.playRefusal())
        return LottieValidationError::loadFailed(*refusal);
    // Reached only by documents that passed every check above; the loaded animation is discarded.
    if (!document.load())
        return LottieValidationError::loadFailed(QStringLiteral("Lottie framework failed to parse animation"));
    return std::nullopt;
}

std::optional<QImage> LottieValidator::generateThumbnail(const QString &path, int width, int height)
{
    const QString name = QFileInfo(path).fileName();
    const std::unique_ptr<rlottie::Animation> animation = LottieDocument::read(path).load();
    if (!animation) {
        Console::printLine(QStringLiteral("⚠️ Failed to load Lottie animation for thumbnail: ") + name);
        return std::nullopt;
    }
    size_t animationWidth = 0;
    size_t animationHeight = 0;
    animation->size(animationWidth, animationHeight);
    // A zero-sized canvas or target leaves nothing to scale, so no image is made.
    if (width <= 0 || height <= 0 || animationWidth == 0 || animationHeight == 0) {
        Console::printLine(QStringLiteral("⚠️ Failed to create bitmap context for Lottie thumbnail"));
        return std::nullopt;
    }
    // Render at the animation's own aspect ratio, then fit it, so the whole first frame shows.
    const QSize fit = QSize(int(animationWidth), int(animationHeight)).scaled(width, height, Qt::KeepAspectRatio);
    QImage rendered(fit.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    // The surface draws straight into the image's pixels, with bytesPerLine as the row stride.
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(rendered.bits()), size_t(rendered.width()),
                             size_t(rendered.height()), size_t(rendered.bytesPerLine()));
    animation->renderSync(0, surface);
    // ThumbnailFile::fitted then places the rendered frame in the width x height result.
    const QImage thumbnail = ThumbnailFile::fitted(rendered, width, height);
    Console::printLine(QStringLiteral("✅ Generated Lottie thumbnail: ") + name);
    return thumbnail;
}

bool LottieValidator::saveThumbnail(const QImage &image, const QString &path)
{
    return ThumbnailFile::savePng(image, path, {QStringLiteral("❌ Failed to convert Lottie thumbnail to PNG"),
                                                QStringLiteral("❌ Failed to save Lottie thumbnail: "),
                                                QStringLiteral("✅ Lottie thumbnail saved: ")});
}
