/*
 * Runs one custom-skin import at a time as a QObject parented to the library that deletes itself
 * when done. start() refuses a second import through its completion; otherwise begin() makes a
 * folder named by a fresh id, and startEntry() processes the four entries in order, each ending in
 * entryFinished(), which starts the next, or in fail(). After the last entry, finishImport() has a
 * background job draw the thumbnail, then storeSkin() writes metadata.json and appends the skin,
 * and end() clears the library's progress, calls the completion and schedules deletion. Work from
 * other threads reaches the main thread through post(), which drops any block once m_ended is set,
 * so stop(), cancel() and end() can finish the import while work is still queued.
 */
#include "CustomSkinImport.h"

#include "GIFProcessor.h"
#include "LottieValidator.h"
#include "MediaFile.h"
#include "SkinFolder.h"
#include "SkinManager.h"
#include "SkinMetadata.h"
#include "SkinThumbnail.h"
#include "VideoProcessor.h"

#include "platform/Console.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <filesystem>

namespace {
// The number of states, and so of entries; finishImport() needs exactly this many finished files,
// and every progress record gives it as the total.
constexpr int kTotal = 4;
const QString kThumbnailName = QStringLiteral("thumbnail.png");
const QString kMetadataName = QStringLiteral("metadata.json");

// The pauses handed to each new VideoProcessor; setVideoTimings() changes them for every later
// video.
int s_videoTick = 100;
int s_videoFinishDelay = 200;
// Set by begin() and cleared by cancel() and end(); a refused start() never sets or clears it.
bool s_running = false;

// Example: a progress of 0.5 gives 50; nothing is clamped, so a fraction above 1 gives more than
// 100.
int percentageOf(double fraction)
{
    return int(fraction * 100); // cut towards zero: 0.999 shows as 99
}
} // namespace

void CustomSkinImport::setVideoTimings(int tickMilliseconds, int finishDelayMilliseconds)
{
    s_videoTick = tickMilliseconds;
    s_videoFinishDelay = finishDelayMilliseconds;
}

void CustomSkinImport::start(SkinManager &library, const QString &name, const std::optional<QString> &author,
                             const QMap<ClaudeStatus, QString> &files, AnimationFormat format, Completion completion,
                             CreatedReport reportCreated)
{
    // A refused import creates nothing, so the running import keeps its folder, its flag and its
    // progress records.
    if (s_running) {
        // Two imports would share isLoading and importProgress; the second one is refused.
        const DomainError busy{domain, 1, QStringLiteral("Another custom skin is being imported. Try again when it has finished.")};
        const MainThreadPost toMain(qApp);
        toMain([completion, busy] { completion(busy); });
        return;
    }
    // Nothing is returned: the import is parented to the library and deletes itself in end().
    auto *import = new CustomSkinImport(library, name, author, files, format, std::move(completion),
                                        std::move(reportCreated));
    import->begin();
}

CustomSkinImport::CustomSkinImport(SkinManager &library, const QString &name, const std::optional<QString> &author,
                                   const QMap<ClaudeStatus, QString> &files, AnimationFormat format,
                                   Completion completion, CreatedReport reportCreated)
    : QObject(&library)
    , m_library(library)
    , m_name(name)
    , m_author(author)
    , m_format(format)
    , m_completion(std::move(completion))
    , m_reportCreated(std::move(reportCreated))
    , m_toMain(this)
{
    // Each file name is the state's prefix followed by this extension, e.g. Working becomes
    // "working" plus '.' and fileExtension(format). The order Idle, Working, NeedsInput, Completed
    // fixes the processing order and the indexes that storeSkin() reads.
    const QString extension = QLatin1Char('.') + fileExtension(format);
    const std::pair<ClaudeStatus, const char *> order[] = {{ClaudeStatus::Idle, "idle"},
                                                          {ClaudeStatus::Working, "working"},
                                                          {ClaudeStatus::NeedsInput, "needs_input"},
                                                          {ClaudeStatus::Completed, "completed"}};
    // A state missing from `files` gets an empty source, which begin() rejects.
    for (const auto &[state, prefix] : order)
        m_entries.append({state, files.value(state), QLatin1String(prefix) + extension});
    // Quitting must neither wait for a long compression nor leave its files behind.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &CustomSkinImport::stop);
}

CustomSkinImport::~CustomSkinImport()
{
    // Reached before end(), for example when the library is destroyed, this still stops the jobs
    // and removes the folder, but it calls no completion.
    if (!m_ended)
        cancel();
}

void CustomSkinImport::stop()
{
    // Ignores a second stop(), and a stop after the import has already ended by success or
    // failure.
    if (m_ended)
        return;
    // cancel() runs first and removes the folder; end() then resets the library's state and
    // delivers the cancellation.
    cancel();
    end(DomainError{domain, 2, QStringLiteral("The import was cancelled")});
}

void CustomSkinImport::cancel()
{
    // Set first, so every block already queued through post() is dropped, including those the
    // awaited jobs post while they finish.
    m_ended = true;
    s_running = false;
    // m_video is a QPointer, so a processor that its own completion has already deleted reads as
    // null here.
    if (m_video)
        delete m_video;
    // This blocks until every background job has returned, and the folder is removed only after
    // that.
    m_jobs.cancelAndWait();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

void CustomSkinImport::begin()
{
    s_running = true;
    // The first record, entry 1 of kTotal at 0%, is queued before any file work starts.
    m_library.setIsLoading(true);
    publish(1, QStringLiteral("Processing"), 0);

    m_id = QUuid::createUuid();
    m_folder = QDir(m_library.skinsDirectory()).filePath(SkinFolder::idText(m_id));
    std::error_code code;
    // Passing an error_code makes create_directories report failure through `code` instead of
    // throwing; a folder that already exists is not an error.
    std::filesystem::create_directories(QFile::encodeName(m_folder).toStdString(), code);
    if (code) {
        // The folder is named by an id the user never saw: its path goes to the console only.
        const QString reason = QString::fromLocal8Bit(code.message());
        Console::printLine(QStringLiteral("❌ Could not create the folder %1: %2").arg(m_folder, reason));
        const DomainError error = fileSystemError(QStringLiteral("Could not create a folder for the new skin: ") + reason);
        post([this, error] { end(error); });
        return;
    }
    // All four sources are checked before any work starts, so a missing one fails with nothing
    // processed, and fail() removes the empty folder.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.source.isEmpty()) {
            // The creator always passes all four files; without one there is nothing to build.
            fail(SkinManager::error(SkinManager::NotAllFilesProcessed));
            return;
        }
    }
    startEntry(0);
}

// Each case publishes the entry's first record (numbered from 1) and starts the work, which ends
// in entryFinished() or fail().
void CustomSkinImport::startEntry(int index)
{
    const QString destination = QDir(m_folder).filePath(m_entries[index].fileName);
    switch (m_format) {
    case AnimationFormat::Mp4:
        publish(index + 1, QStringLiteral("Processing"), 0);
        startVideo(index, destination);
        return;
    case AnimationFormat::Gif:
        publish(index + 1, QStringLiteral("Processing"), 0);
        startGif(index, destination);
        return;
    case AnimationFormat::Lottie:
        publish(index + 1, QStringLiteral("Validating"), 0);
        startLottie(index, destination);
        return;
    }
}

void CustomSkinImport::startVideo(int index, const QString &destination)
{
    // Parented to the import, so it goes when the import does; m_video lets cancel() delete it
    // while it runs.
    auto *processor = new VideoProcessor(this);
    m_video = processor;
    processor->setTimings(s_videoTick, s_videoFinishDelay);
    processor->processVideo(
        m_entries[index].source, destination,
        [this, index](double progress, const QString &stage) { publish(index + 1, stage, percentageOf(progress)); },
        [this, index, processor](const MediaResult &result) {
            // The handler is called by the processor, so the processor is released with
            // deleteLater() rather than deleted at once.
            processor->deleteLater();
            if (result.succeeded())
                entryFinished(index, result.path);
            else
                fail(*result.error);
        });
}

void CustomSkinImport::startGif(int index, const QString &destination)
{
    const QString source = m_entries[index].source;
    const MainThreadPost toMain(this);
    // The job's cancellation flag goes to processGIF, which checks it before each frame; its
    // handlers come back through `toMain`.
    m_jobs.start([this, index, source, destination, toMain](const std::atomic<bool> &cancelled) {
        // The handlers run on the main thread, and only while the import lives.
        GIFProcessor::processGIF(
            source, destination,
            [this, index](const QString &text, double progress) { publish(index + 1, text, percentageOf(progress)); },
            [this, index](const MediaResult &result) {
                // A completion that reaches the main thread after stop() or a failure is ignored.
                if (m_ended)
                    return;
                if (result.succeeded())
                    entryFinished(index, result.path);
                else
                    fail(*result.error);
            },
            toMain, &cancelled);
    });
}

void CustomSkinImport::startLottie(int index, const QString &destination)
{
    const QString source = m_entries[index].source;
    const MainThreadPost toMain(this);
    // The cancellation flag is not read here: validating and copying one file runs to its end, and
    // cancel() waits for it.
    m_jobs.start([this, toMain, index, source, destination](const std::atomic<bool> &) {
        // Only `toMain` is touched on this thread; `this` is used in the blocks it lets through.
        if (const std::optional<LottieValidationError> invalid = LottieValidator::validate(source)) {
            const DomainError error = invalid->toDomainError();
            post(toMain, this, [this, error] { fail(error); });
            return;
        }
        // Only a file that passed validation is copied into the skin's folder.
        if (const std::optional<QString> failure = MediaFile::copy(source, destination)) {
            const DomainError error = fileSystemError(*failure);
            post(toMain, this, [this, error] { fail(error); });
            return;
        }
        // For index 0 this is entry 1 of 4 at 100%. It is posted before entryFinished(), so the
        // bar reaches 100 before the next entry's record resets it to 0.
        const ImportProgress record{index + 1, kTotal, QStringLiteral("Validated"), 100, index + 1};
        post(toMain, this, [this, record] { m_library.setImportProgress(record); });
        post(toMain, this, [this, index, destination] { entryFinished(index, destination); });
    });
}

void CustomSkinImport::entryFinished(int index, const QString &path)
{
    // Keyed by state, so finishImport() counts distinct states; a repeated state would leave fewer
    // than kTotal.
    m_finished.insert(m_entries[index].state, path);
    // Entries run strictly one after another, because the next one starts only from here; after
    // the last, finishing goes through post().
    if (index + 1 < m_entries.size())
        startEntry(index + 1);
    else
        post([this] { finishImport(); });
}

void CustomSkinImport::fail(const DomainError &error)
{
    // The folder is removed at once, and end() follows through post().
    QDir(m_folder).removeRecursively();
    post([this, error] { end(error); });
}

void CustomSkinImport::finishImport()
{
    // With fewer than kTotal distinct states finished, the skin would be incomplete, so fail()
    // removes its folder.
    if (m_finished.size() != kTotal) {
        fail(SkinManager::error(SkinManager::NotAllFilesProcessed));
        return;
    }
    // The last record, entry 4 of 4 at 100% with finalMessage, stays up while the thumbnail and
    // metadata.json are written.
    m_library.setImportProgress(ImportProgress{kTotal, kTotal, finalMessage, 100, kTotal});
    // Drawing the first frame of a large animation takes seconds, which the window must not wait.
    const AnimationFormat format = m_format;
    const QString idleFile = m_finished.value(ClaudeStatus::Idle);
    const QString thumbnail = QDir(m_folder).filePath(kThumbnailName);
    const MainThreadPost toMain = m_toMain;
    m_jobs.start([this, toMain, format, idleFile, thumbnail](const std::atomic<bool> &) {
        const bool saved = SkinThumbnail::write(format, idleFile, thumbnail);
        // A failed thumbnail does not fail the import; the metadata then names no thumbnail.
        post(toMain, this, [this, saved] { storeSkin(saved ? std::optional(kThumbnailName) : std::nullopt); });
    });
}

void CustomSkinImport::storeSkin(const std::optional<QString> &thumbnailPath)
{
    SkinMetadata metadata;
    metadata.name = m_name;
    metadata.author = m_author;
    metadata.createdDate = QDateTime::currentDateTimeUtc();
    metadata.type = SkinType::Custom;
    metadata.isPurchased = false;
    metadata.animationFormat = m_format;
    // Bare file names, relative to the skin's folder; indexes 0 to 3 follow the constructor's
    // order Idle, Working, NeedsInput, Completed.
    metadata.idleVideoPath = m_entries[0].fileName;
    metadata.workingVideoPath = m_entries[1].fileName;
    metadata.needsInputVideoPath = m_entries[2].fileName;
    metadata.completedVideoPath = m_entries[3].fileName;
    metadata.thumbnailPath = thumbnailPath;
    const Skin skin = Skin::fromMetadata(m_id, metadata);
    const QByteArray json = metadata.toJson();
    QFile file(QDir(m_folder).filePath(kMetadataName));
    // NewOnly makes the open fail if metadata.json already exists; a short write or a failed flush
    // also counts as failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(json) != json.size() || !file.flush()) {
        Console::printLine(QStringLiteral("❌ Could not write %1: %2").arg(file.fileName(), file.errorString()));
        const DomainError error = fileSystemError(QStringLiteral("Could not save the new skin: ") + file.errorString());
        // The file is closed before its folder is removed.
        file.close();
        QDir(m_folder).removeRecursively();
        end(error);
        return;
    }
    file.close();

    // The skin joins the library only after its metadata is on disk.
    m_library.appendSkin(skin);
    end(skin);
}

void CustomSkinImport::end(const Result &result)
{
    // Set here too, for the paths that reach end() without cancel(), so blocks still queued for
    // this import are dropped.
    m_ended = true;
    s_running = false;
    m_library.setIsLoading(false);
    m_library.setImportProgress(std::nullopt);
    // Only a successful import is reported, and only when a report function was given.
    if (std::holds_alternative<Skin>(result) && m_reportCreated)
        m_reportCreated();
    // The completion is copied out because deleteLater() is scheduled before it runs; s_running is
    // already false, so the completion can start another import.
    const Completion completion = m_completion;
    deleteLater();
    completion(result);
}

void CustomSkinImport::publish(int current, const QString &message, int percentage)
{
    const ImportProgress record{current, kTotal, message, percentage, current};
    // Going through post() keeps these records in order with the ones posted from worker threads.
    post([this, record] { m_library.setImportProgress(record); });
}

void CustomSkinImport::post(const MainThreadPost &toMain, const CustomSkinImport *import,
                            std::function<void()> block)
{
    // m_ended is checked when the block runs, not when it is posted, so anything queued before the
    // import ended is dropped.
    toMain([import, block = std::move(block)] {
        if (!import->m_ended)
            block();
    });
}
