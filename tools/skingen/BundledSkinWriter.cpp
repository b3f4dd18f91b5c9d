/*
 * Writes the folder of one skin from a CatStyle. For each of four states, CatRig builds an
 * AnimatedScene, which is encoded as MP4, GIF or Lottie according to the style's format. The file
 * is then read back through the project's decoder, its frame count is checked, and the frames are
 * fed to a LoopCheck, which rejects a visible jump from the last frame to the first. The first,
 * middle and last decoded frames of each state are kept for the contact sheet. Once all states are
 * written, the thumbnail is made from the idle file and metadata.json names every file. Each step
 * reports through fail, and write stops at the first failure.
 */
#include "BundledSkinWriter.h"

#include "FixedPalette.h"
#include "LoopCheck.h"
#include "LottieExporter.h"
#include "LottieFrames.h"
#include "ScenePainter.h"
#include "skins/GifReader.h"
#include "skins/GifWriter.h"
#include "skins/LottieValidator.h"
#include "skins/Mp4Encoder.h"
#include "skins/SkinMetadata.h"
#include "skins/SkinThumbnail.h"
#include "skins/VideoDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace {
// Matches the 512-pixel side of CatRig's scenes; the Lottie check renders at half of it.
constexpr int kVideoSide = 512;
// Every GIF frame is a whole picture, so the GIF cat is smaller and slower than the videos.
constexpr int kGifSide = 200;
constexpr int kGifDelay = 8; // centiseconds: 12.5 frames per second
// Mean difference per channel between a Lottie frame and the drawing: edges are smoothed a little
// differently, and rlottie widens outlines evenly where the hop squashes the cat.
constexpr double kLottieTolerance = 2.5;
// States are written in this order, so sheetFrames groups its frames in the same order.
const QList<ClaudeStatus> kStates = {ClaudeStatus::Idle, ClaudeStatus::Working, ClaudeStatus::NeedsInput,
                                     ClaudeStatus::Completed};

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    // Flushed after each line, so progress shows at once even when stdout is a pipe.
    std::fflush(stdout);
}

// The first, middle and last of a list of frames.
QList<QImage> ends(const QList<QImage> &frames)
{
    if (frames.isEmpty())
        return {};
    // With one frame, that frame is returned three times; with two frames, size/2 is 1, so the
    // second frame appears twice.
    return {frames.first(), frames.at(frames.size() / 2), frames.last()};
}
} // namespace

// The folder is named after the style's id, without braces and in upper case.
BundledSkinWriter::BundledSkinWriter(const CatStyle &style, const QString &skinsFolder)
    : m_style(style)
    , m_rig(style)
    , m_folder(QDir(skinsFolder).filePath(style.id.toString(QUuid::WithoutBraces).toUpper()))
{
}

bool BundledSkinWriter::write()
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("Cannot create ") + m_folder);
    for (ClaudeStatus state : kStates) {
        if (!writeState(state))
            return false;
    }
    // Short-circuits, so metadata.json is written only after the thumbnail has succeeded.
    return writeThumbnail() && writeMetadata();
}

bool BundledSkinWriter::writeState(ClaudeStatus state)
{
    const AnimatedScene scene = m_rig.scene(state);
    const QString path = QDir(m_folder).filePath(stateFile(state));
    // A new LoopCheck for each state, so frames of different states are never compared.
    LoopCheck loop;
    bool written = false;
    switch (m_style.format) {
    case AnimationFormat::Mp4:
        written = writeVideo(scene, path, loop);
        break;
    case AnimationFormat::Gif:
        written = writeGif(scene, path, loop);
        break;
    case AnimationFormat::Lottie:
        written = writeLottie(scene, path, loop);
        break;
    }
    if (!written)
        return false;
    if (!loop.isSeamless()) {
        return fail(QStringLiteral("%1 jumps at its loop point (%2 against %3 next to it)")
                        .arg(path)
                        .arg(loop.closingStep(), 0, 'f', 2)
                        .arg(loop.neighbouringStep(), 0, 'f', 2));
    }
    // The path is shown relative to the skin folder's parent, so the line starts with the id
    // folder. The size is shown in KB with one decimal.
    print(QStringLiteral("✅ %1: %2 KB, loop step %3 (neighbours %4)")
              .arg(QDir(QFileInfo(m_folder).path()).relativeFilePath(path))
              .arg(QFileInfo(path).size() / 1024.0, 0, 'f', 1)
              .arg(loop.closingStep(), 0, 'f', 2)
              .arg(loop.neighbouringStep(), 0, 'f', 2));
    return true;
}

bool BundledSkinWriter::writeVideo(const AnimatedScene &scene, const QString &path, LoopCheck &loop)
{
    Mp4Encoder encoder(path);
    // The cats play all day, several at once: cheap decoding matters more than a few bytes.
    encoder.setTune("fastdecode");
    if (!encoder.open(kVideoSide, kVideoSide, scene.fps))
        return fail(encoder.errorString());
    for (int frame = 0; frame < scene.frameCount; ++frame) {
        if (!encoder.addImage(ScenePainter::render(scene, frame, kVideoSide)))
            return fail(encoder.errorString());
    }
    if (!encoder.finish())
        return fail(encoder.errorString());

    VideoDecoder decoder(path);
    if (decoder.open() != VideoDecoder::OpenResult::Opened)
        return fail(decoder.errorString());
    QList<QImage> frames;
    // nextFrame returns null both at the end and on error, so atError below tells the two apart.
    while (AVFrame *frame = decoder.nextFrame())
        frames.append(decoder.toUprightImage(frame));
    if (decoder.atError())
        return fail(decoder.errorString());
    // The encoder must neither drop nor duplicate frames; otherwise the loop check and the sheet
    // would not match the scene.
    if (frames.size() != scene.frameCount)
        return fail(QStringLiteral("%1 holds %2 frames instead of %3").arg(path).arg(frames.size()).arg(scene.frameCount));
    for (const QImage &frame : frames)
        loop.add(frame);
    keepForSheet(ends(frames));
    return true;
}

bool BundledSkinWriter::writeGif(const AnimatedScene &scene, const QString &path, LoopCheck &loop)
{
    // The GIF keeps the scene's duration but uses its own frame rate. For example, 60 frames at 30
    // fps last 2 s, which is 200 centiseconds; 200 / 8 gives 25 frames.
    const int frameCount = int(std::lround(double(scene.frameCount) / scene.fps * 100 / kGifDelay));
    GifWriter writer(path);
    if (!writer.open(kGifSide, kGifSide, GifWriter::InfiniteLoop))
        return fail(writer.errorString());
    QList<QImage> images;
    // renderAt takes a phase, and frame/frameCount stops short of 1, so the last frame does not
    // repeat the first.
    for (int frame = 0; frame < frameCount; ++frame)
        images.append(ScenePainter::renderAt(scene, double(frame) / frameCount, kGifSide));
    // One palette for every frame, built from frames at 0, 1/3 and 2/3 of the loop.
    FixedPalette palette({images.at(0), images.at(frameCount / 3), images.at(2 * frameCount / 3)});
    for (const QImage &image : std::as_const(images)) {
        if (!writer.addFrame(palette.map(image), kGifDelay))
            return fail(writer.errorString());
    }
    if (!writer.finish())
        return fail(writer.errorString());

    GifReader reader(path);
    if (!reader.open())
        return fail(reader.errorString());
    // In a GIF, a loop count of 0 means the animation repeats for ever.
    if (reader.loopCount() != 0)
        return fail(path + QStringLiteral(" does not loop for ever"));
    QList<QImage> frames;
    while (std::optional<GifReader::Frame> frame = reader.readFrame())
        frames.append(frame->image);
    if (frames.size() != frameCount)
        return fail(QStringLiteral("%1 holds %2 frames instead of %3").arg(path).arg(frames.size()).arg(frameCount));
    for (const QImage &frame : frames)
        loop.add(frame);
    keepForSheet(ends(frames));
    return true;
}

bool BundledSkinWriter::writeLottie(const AnimatedScene &scene, const QString &path, LoopCheck &loop)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(LottieExporter::toJson(scene)) < 0 || !file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (const std::optional<LottieValidationError> error = LottieValidator::validate(path))
        return fail(path + QStringLiteral(": ") + error->localizedDescription());

    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(path, written.errorString()));
    // The saved file is read back, so the checks cover what a player would load and not the bytes
    // in memory.
    const LottieFrames animation(written.readAll());
    if (animation.frameCount() != scene.frameCount)
        return fail(QStringLiteral("%1 plays %2 frames instead of %3").arg(path).arg(animation.frameCount()).arg(scene.frameCount));
    QList<QImage> frames;
    for (int frame = 0; frame < scene.frameCount; ++frame)
        frames.append(animation.render(frame, kVideoSide / 2));
    // The player must show what was drawn: a fault of the export shows up here.
    for (int frame : {0, scene.frameCount / 3, 2 * scene.frameCount / 3}) {
        // Frames 0, 1/3 and 2/3 of the loop are compared; for 60 frames these are 0, 20 and 40.
        const double difference = LoopCheck::meanDifference(frames.at(frame), ScenePainter::render(scene, frame, kVideoSide / 2));
        if (difference > kLottieTolerance)
            return fail(QStringLiteral("%1 frame %2 differs from the drawing by %3").arg(path).arg(frame).arg(difference, 0, 'f', 2));
    }
    for (const QImage &frame : frames)
        loop.add(frame);
    keepForSheet(ends(frames));
    return true;
}

bool BundledSkinWriter::writeThumbnail()
{
    const QString idle = QDir(m_folder).filePath(stateFile(ClaudeStatus::Idle));
    const QString path = QDir(m_folder).filePath(QStringLiteral("thumbnail.png"));
    // Reads the idle file, so write must have written the states first.
    const bool saved = SkinThumbnail::write(m_style.format, idle, path);
    return saved || fail(QStringLiteral("Cannot make the thumbnail ") + path);
}

QString BundledSkinWriter::stateFile(ClaudeStatus state) const
{
    // The state's raw value plus the format's extension; metadata.json stores these same names.
    return Claude::rawValue(state) + QLatin1Char('.') + fileExtension(m_style.format);
}

void BundledSkinWriter::keepForSheet(const QList<QImage> &frames)
{
    // After a full write, this holds three frames for each of the four states, 12 in all. If a
    // state fails, only the earlier states' frames are kept.
    m_sheetFrames.append(frames);
}

bool BundledSkinWriter::fail(const QString &message) const
{
    // Always returns false, so callers can return fail(...) directly or use it after ||, as
    // writeThumbnail does.
    print(QStringLiteral("❌ ") + m_style.name + QStringLiteral(": ") + message);
    return false;
}

bool BundledSkinWriter::writeMetadata()
{
    SkinMetadata metadata;
    metadata.name = m_style.name;
    metadata.author = QStringLiteral("Purrview");
    // Fixed, so that remaking the skins gives the same file.
    metadata.createdDate = QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC);
    metadata.type = SkinType::Bundled;
    metadata.animationFormat = m_style.format;
    metadata.idleVideoPath = stateFile(ClaudeStatus::Idle);
    metadata.workingVideoPath = stateFile(ClaudeStatus::Working);
    metadata.needsInputVideoPath = stateFile(ClaudeStatus::NeedsInput);
    metadata.completedVideoPath = stateFile(ClaudeStatus::Completed);
    // The same name that writeThumbnail writes; all paths in the metadata are relative to the skin
    // folder.
    metadata.thumbnailPath = QStringLiteral("thumbnail.png");
    metadata.accentColorHex = m_style.accentHex;
    QSaveFile file(QDir(m_folder).filePath(QStringLiteral("metadata.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(metadata.toJson()) < 0 || !file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return true;
}
