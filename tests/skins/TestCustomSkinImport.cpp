/*
 * Drives custom skin imports end to end through the shared SkinManager. init resets the library
 * before each test. Each test writes source media into a temporary folder with MediaFixtures or
 * TestFiles, and the Import helper calls createCustomSkin, records every progress and loading
 * signal, and spins the event loop until the completion callback delivers a Skin or a DomainError.
 * A successful run is checked by the skin added to the library and the files in its folder. A
 * failed, refused or cancelled run is checked by its error text and by the list of skin folders
 * staying unchanged.
 */
#include "CustomSkinImport.h"
#include "FileSizeLimit.h"
#include "MediaFixtures.h"
#include "SkinFolder.h"
#include "SkinManager.h"
#include "SkinMetadata.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "VideoDecoder.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Registered so AnimationFormat can be a column type in the data-driven tests below.
Q_DECLARE_METATYPE(AnimationFormat)

namespace {
using Files = QMap<ClaudeStatus, QString>;

// One progress report as the tests compare it: which of the four files it concerns, the message,
// and the percentage.
struct Record {
    int current;
    QString message;
    int percentage;

    // Member-wise equality lets QCOMPARE and QList::contains work on records.
    bool operator==(const Record &) const = default;
};

// QTest finds this overload to print both sides of a failed Record comparison; it takes ownership
// of the qstrdup copy and frees it.
char *toString(const Record &record)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(record.current).arg(record.message).arg(record.percentage)
                       .toUtf8().constData());
}

// Runs one import through the library and keeps what it published.
struct Import {
    // Progress reports in arrival order; only reports made while importProgress has a value are
    // kept.
    QList<Record> records;
    // Each value isLoading had after a change; for example, {true, false} for one import that
    // starts and ends.
    QList<bool> loading;
    std::optional<CustomSkinImport::Result> result;
    // Both flags start true, so a false can only come from the completion callback, which shows
    // that progress and loading were already cleared when it ran.
    bool progressAtCompletion = true;
    bool loadingAtCompletion = true;

    void run(const Files &files, AnimationFormat format, const QString &name = QStringLiteral("Tabby"))
    {
        SkinManager &library = SkinManager::shared();
        // Connections made with this object as their context are dropped when run returns, so a
        // later Import doesn't feed this one's lists.
        QObject scope;
        QObject::connect(&library, &SkinManager::importProgressChanged, &scope, [this, &library] {
            if (const std::optional<ImportProgress> progress = library.importProgress()) {
                // Every report must count four files and keep videoIndex equal to current.
                QCOMPARE(progress->total, 4);
                QCOMPARE(progress->videoIndex, progress->current);
                records.append({progress->current, progress->message, progress->percentage});
            }
        });
        QObject::connect(&library, &SkinManager::isLoadingChanged, &scope,
                         [this, &library] { loading.append(library.isLoading()); });
        // No accent colour is passed; the callback records the library's state at the moment of
        // completion before it stores the result.
        library.createCustomSkin(name, std::nullopt, files, format, [this, &library](const CustomSkinImport::Result &r) {
            progressAtCompletion = library.importProgress().has_value();
            loadingAtCompletion = library.isLoading();
            result = r;
        });
        // Spins the event loop for up to 60 seconds until the callback has run, since nothing is
        // ready yet when createCustomSkin returns.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
    }

    // These accessors need run to have stored a result; asking for the alternative the result
    // doesn't hold throws std::bad_variant_access.
    const Skin &skin() const { return std::get<Skin>(*result); }
    const DomainError &error() const { return std::get<DomainError>(*result); }
    bool succeeded() const { return std::holds_alternative<Skin>(*result); }
};

// How a failure is brought about, beyond the chosen file's content.
enum class Fault { Content, TinyVideo, BlockedFolder, CopyCut };

// The names of the folders in the skins directory, taken before and after an import to show that a
// failure or a cancellation left none behind.
QStringList skinFolders()
{
    return QDir(SkinManager::shared().skinsDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}
} // namespace

// Registered outside the anonymous namespace so Fault can be a test data column.
Q_DECLARE_METATYPE(Fault)

class TestCustomSkinImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void importsVideosWithStageProgress();
    void importsLottieFilesWithExactRecords();
    void importsGifsWithThumbnailAndReport();
    void failedVideoRemovesFolderAndStops();
    void rejectedLottieEndsImport();
    void refusesIncompleteFilesAndSecondImport();
    void importsRealSizes_data();
    void importsRealSizes();
    void fifoFailsAtOnceAndLaterImportsWork_data();
    void fifoFailsAtOnceAndLaterImportsWork();
    void stoppingCancelsAndRemovesWhatWasMade_data();
    void stoppingCancelsAndRemovesWhatWasMade();
    void failuresNameNoInternalPath_data();
    void failuresNameNoInternalPath();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // All four states are mapped to the same source file, the simplest complete set of files.
    Files sameFile(const QString &file) const
    {
        return {{ClaudeStatus::Idle, file}, {ClaudeStatus::Working, file}, {ClaudeStatus::NeedsInput, file},
                {ClaudeStatus::Completed, file}};
    }

    // One temporary directory serves every test function and row of this object.
    QTemporaryDir m_dir;
    // The names of the customSkinCreated emissions seen by the current test.
    QStringList m_events;
};

void TestCustomSkinImport::init()
{
    // Each test starts from a fresh shared library, and the event connection below is made on that
    // fresh instance.
    SkinManager::resetShared();
    m_events.clear();
    connect(&SkinManager::shared(), &SkinManager::customSkinCreated, this,
            [this] { m_events.append(QStringLiteral("custom_skin_created")); });
    CustomSkinImport::setVideoTimings(1, 2);
}

void TestCustomSkinImport::importsVideosWithStageProgress()
{
    // An 80 x 48 clip, so its thumbnail is expected at 48 x 48, the shorter side.
    QVERIFY(MediaFixtures::writeMp4(path("clip.mp4"), 80, 48, 3));
    // Counted beforehand, so the new skin must add exactly one entry.
    const int before = int(SkinManager::shared().availableSkins().size());
    Import import;
    import.run(sameFile(path("clip.mp4")), AnimationFormat::Mp4);
    QVERIFY(import.succeeded());

    // Each file: "Processing" at 0, then the video stages rising to "Finalizing..." at 100.
    QCOMPARE(import.records.first(), (Record{1, "Processing", 0}));
    // For each file k, its records other than the final message must start with Processing and
    // Validating video... and end at Finalizing... 100.
    for (int k = 1; k <= 4; ++k) {
        QList<Record> entry;
        for (const Record &record : std::as_const(import.records)) {
            if (record.current == k && record.message != CustomSkinImport::finalMessage)
                entry.append(record);
        }
        const int first = k == 1 ? 1 : 0; // the import's own first record comes before entry 1's
        QCOMPARE(entry[first], (Record{k, "Processing", 0}));
        QCOMPARE(entry[first + 1], (Record{k, "Validating video...", 0}));
        QCOMPARE(entry.last(), (Record{k, "Finalizing...", 100}));
        // Percentages never fall within one file's stages, starting from Validating video...; for
        // example, 0, 0, 40, 100 passes and 0, 60, 40 fails.
        for (int i = 2; i < entry.size(); ++i)
            QVERIFY(entry[i].percentage >= entry[i - 1].percentage);
    }
    // The import's last report is the final message for file 4 at 100.
    QCOMPARE(import.records.last(), (Record{4, CustomSkinImport::finalMessage, 100}));
    // isLoading turned on once and off once.
    QCOMPARE(import.loading, (QList<bool>{true, false}));
    // Progress and loading are both cleared before the completion callback runs.
    QVERIFY(!import.progressAtCompletion);
    QVERIFY(!import.loadingAtCompletion);

    const Skin &skin = import.skin();
    const QList<Skin> &skins = SkinManager::shared().availableSkins();
    QCOMPARE(skins.size(), before + 1);
    // The new skin is appended last and equals the skin that was returned.
    QCOMPARE(skins.last(), skin);
    // Importing doesn't make the new skin the current one.
    QVERIFY(SkinManager::shared().currentSkin().id != skin.id);
    QCOMPARE(skin.type, SkinType::Custom);
    QCOMPARE(skin.name, QStringLiteral("Tabby"));
    // A custom skin carries no purchase flag, accent colour or author.
    QVERIFY(!skin.isPurchased && !skin.accentColorHex && !skin.author);
    // State paths are stored as file names relative to the skin folder, made of the state's name
    // and the format's extension.
    QCOMPARE(skin.needsInputVideoPath, QStringLiteral("needs_input.mp4"));

    const QDir folder(QDir(SkinManager::shared().skinsDirectory()).filePath(SkinFolder::idText(skin.id)));
    // Exactly these six files, listed by name: the four state videos, the metadata and the
    // thumbnail.
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
             (QStringList{"completed.mp4", "idle.mp4", "metadata.json", "needs_input.mp4", "thumbnail.png", "working.mp4"}));
    QCOMPARE(QImage(folder.filePath("thumbnail.png")).size(), QSize(48, 48));
    QFile metadataFile(folder.filePath("metadata.json"));
    QVERIFY(metadataFile.open(QIODevice::ReadOnly));
    const std::optional<SkinMetadata> metadata = SkinMetadata::fromJson(metadataFile.readAll());
    QVERIFY(metadata);
    // The saved creation date must agree with the returned skin's date to the second.
    QCOMPARE(metadata->createdDate.toSecsSinceEpoch(), skin.createdDate.toSecsSinceEpoch());
    QCOMPARE(metadata->thumbnailPath, std::optional<QString>("thumbnail.png"));
    // One created event for the one successful import.
    QCOMPARE(m_events, QStringList{"custom_skin_created"});
}

void TestCustomSkinImport::importsLottieFilesWithExactRecords()
{
    TestFiles::write(path("cat.json"), MediaFixtures::lottie(300, 150));
    Import import;
    import.run(sameFile(path("cat.json")), AnimationFormat::Lottie);
    QVERIFY(import.succeeded());

    // The exact sequence of ten records: the import's opening Processing, then Validating at 0 and
    // Validated at 100 for each of the four files, then the final message.
    QList<Record> expected{{1, "Processing", 0}};
    for (int k = 1; k <= 4; ++k)
        expected << Record{k, "Validating", 0} << Record{k, "Validated", 100};
    expected << Record{4, CustomSkinImport::finalMessage, 100};
    QCOMPARE(import.records, expected);
    // A Lottie state keeps the .json extension under the state's name.
    QCOMPARE(import.skin().idleVideoPath, QStringLiteral("idle.json"));
    const QString folder = QDir(SkinManager::shared().skinsDirectory()).filePath(SkinFolder::idText(import.skin().id));
    // The Lottie thumbnail comes out 200 x 200, the same size the bundled Lottie skins have.
    QCOMPARE(QImage(QDir(folder).filePath("thumbnail.png")).size(), QSize(200, 200));
}

void TestCustomSkinImport::importsGifsWithThumbnailAndReport()
{
    QVERIFY(MediaFixtures::writeGif(path("cat.gif"), 60, 40, {10, 20}));
    Import import;
    import.run(sameFile(path("cat.gif")), AnimationFormat::Gif);
    QVERIFY(import.succeeded());
    QCOMPARE(import.records.last(), (Record{4, CustomSkinImport::finalMessage, 100}));
    // The GIF processor's own stage messages appear among the records, here file 3 partway through
    // its crop.
    QVERIFY(import.records.contains(Record{3, "Cropping to square...", 50}));
    QVERIFY(import.records.contains(Record{4, "Finalizing...", 100}));
    QCOMPARE(import.skin().thumbnailPath, std::optional<QString>("thumbnail.png"));
    QCOMPARE(m_events, QStringList{"custom_skin_created"});

    // A second import of the same file also succeeds as a separate skin and emits its own created
    // event.
    Import second;
    second.run(sameFile(path("cat.gif")), AnimationFormat::Gif);
    QVERIFY(second.succeeded());
    QCOMPARE(m_events.size(), 2);
}

void TestCustomSkinImport::failedVideoRemovesFolderAndStops()
{
    QVERIFY(MediaFixtures::writeMp4(path("clip.mp4"), 64, 48, 2));
    // This file has an .mp4 name but no video content.
    TestFiles::write(path("notes.mp4"), "these are notes, not a video");
    Files files = sameFile(path("clip.mp4"));
    // Only the third file is bad, so files 1 and 2 are processed before the failure.
    files[ClaudeStatus::NeedsInput] = path("notes.mp4");
    const QStringList before = skinFolders();
    Import import;
    import.run(files, AnimationFormat::Mp4);

    QVERIFY(!import.succeeded());
    QCOMPARE(import.error().domain, QStringLiteral("VideoProcessor"));
    // The error carries the video processor's domain and code through to the caller.
    QCOMPARE(import.error().code, 11);
    QCOMPARE(import.error().description, QStringLiteral("Invalid video file"));
    // Anything made for files 1 and 2 is gone again.
    QCOMPARE(skinFolders(), before);
    QVERIFY(!import.progressAtCompletion);
    QVERIFY(!import.loadingAtCompletion);
    // There is no record for file 4: the import stops at the third file rather than going on.
    QVERIFY(std::none_of(import.records.begin(), import.records.end(), [](const Record &r) { return r.current == 4; }));
    // A failed import emits no created event.
    QVERIFY(m_events.isEmpty());
}

void TestCustomSkinImport::rejectedLottieEndsImport()
{
    TestFiles::write(path("cat.json"), MediaFixtures::lottie(100, 100));
    // This is valid JSON that lacks Lottie's required fields.
    TestFiles::write(path("settings.json"), R"({"theme":"dark"})");
    Files files = sameFile(path("cat.json"));
    files[ClaudeStatus::Working] = path("settings.json");
    const QStringList before = skinFolders();
    Import import;
    import.run(files, AnimationFormat::Lottie);

    QVERIFY(!import.succeeded());
    QCOMPARE(import.error().description, QStringLiteral("Missing required Lottie animation fields"));
    // The last report is the start of validation for file 2; nothing is reported after the
    // rejection.
    QCOMPARE(import.records.last(), (Record{2, "Validating", 0}));
    QCOMPARE(skinFolders(), before);
}

void TestCustomSkinImport::refusesIncompleteFilesAndSecondImport()
{
    Files three = sameFile(path("cat.json"));
    // Only three of the four states are given, so the import fails even though no file is bad.
    three.remove(ClaudeStatus::Completed);
    TestFiles::write(path("cat.json"), MediaFixtures::lottie(100, 100));
    const QStringList before = skinFolders();
    Import incomplete;
    incomplete.run(three, AnimationFormat::Lottie);
    QVERIFY(!incomplete.succeeded());
    QCOMPARE(incomplete.error().description, QStringLiteral("Not all animation files were processed"));
    QCOMPARE(skinFolders(), before);

    std::optional<CustomSkinImport::Result> first;
    SkinManager::shared().createCustomSkin(QStringLiteral("One"), std::nullopt, sameFile(path("cat.json")),
                                           AnimationFormat::Lottie, [&](const auto &r) { first = r; });
    Import second;
    second.run(sameFile(path("cat.json")), AnimationFormat::Lottie, QStringLiteral("Two"));
    QVERIFY(!second.succeeded());
    QVERIFY(second.error().description.contains(QLatin1String("being imported")));
    // Any records the refused import saw belong to the first one, which shares the library's
    // signals; the test expects those records to be on file 1.
    QVERIFY(second.records.isEmpty() || second.records.first().current == 1);
    // The first import still completes, and its skin is appended last despite the refusal.
    QTRY_VERIFY(first.has_value());
    QVERIFY(std::holds_alternative<Skin>(*first));
    QCOMPARE(SkinManager::shared().availableSkins().last().name, QStringLiteral("One"));
}

void TestCustomSkinImport::importsRealSizes_data()
{
    // Each row gives a source size and rotation, plus the side the square output must have: the
    // shorter side, limited to 1080.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("side");
    QTest::newRow("360p") << QSize(640, 360) << 0 << 360;
    QTest::newRow("480p") << QSize(854, 480) << 0 << 480;
    QTest::newRow("720p") << QSize(1280, 720) << 0 << 720;
    QTest::newRow("full HD") << QSize(1920, 1080) << 0 << 1080;
    // Turned by 90 degrees, the picture is 1080 x 1920, which is still 1080 on its shorter side.
    QTest::newRow("phone, turned") << QSize(1920, 1080) << 90 << 1080;
    // The shorter side of 2160 is over 1080, so the output is scaled down to 1080.
    QTest::newRow("portrait 4K") << QSize(2160, 3840) << 0 << 1080;
}

void TestCustomSkinImport::importsRealSizes()
{
    QFETCH(QSize, size);
    QFETCH(int, rotation);
    QFETCH(int, side);
    // The idle file, of which the thumbnail is made, at the size under test; the rest small.
    QVERIFY(MediaFixtures::writeMp4(path("real.mp4"), size.width(), size.height(), 2, rotation));
    QVERIFY(MediaFixtures::writeMp4(path("small.mp4"), 80, 48, 2));
    Files files = sameFile(path("small.mp4"));
    files[ClaudeStatus::Idle] = path("real.mp4");
    Import import;
    import.run(files, AnimationFormat::Mp4);
    QVERIFY(import.succeeded());

    const QDir folder(QDir(SkinManager::shared().skinsDirectory()).filePath(SkinFolder::idText(import.skin().id)));
    QVERIFY(folder.exists(QStringLiteral("metadata.json")));
    // The thumbnail shares the idle video's square side.
    QCOMPARE(QImage(folder.filePath("thumbnail.png")).size(), QSize(side, side));
    VideoDecoder idle(folder.filePath("idle.mp4"));
    QCOMPARE(idle.open(), VideoDecoder::OpenResult::Opened);
    QCOMPARE(QSize(idle.width(), idle.height()), QSize(side, side));
    // The rotation is applied to the pixels during import, so the stored file needs none.
    QCOMPARE(idle.rotation(), 0);
}

void TestCustomSkinImport::fifoFailsAtOnceAndLaterImportsWork_data()
{
    QTest::addColumn<AnimationFormat>("format");
    QTest::addColumn<QString>("description");
    QTest::newRow("MP4") << AnimationFormat::Mp4 << "Invalid video file";
    QTest::newRow("GIF") << AnimationFormat::Gif << "Failed to load GIF: Could not create image source";
    QTest::newRow("Lottie") << AnimationFormat::Lottie << "Invalid JSON format";
}

void TestCustomSkinImport::fifoFailsAtOnceAndLaterImportsWork()
{
    QFETCH(AnimationFormat, format);
    QFETCH(QString, description);
    // The good file uses its format's own extension, such as good.gif.
    const QString good = path(QStringLiteral("good.") + fileExtension(format));
    switch (format) {
    case AnimationFormat::Mp4:
        QVERIFY(MediaFixtures::writeMp4(good, 64, 48, 2));
        break;
    case AnimationFormat::Gif:
        QVERIFY(MediaFixtures::writeGif(good, 60, 40, {10}));
        break;
    case AnimationFormat::Lottie:
        TestFiles::write(good, MediaFixtures::lottie(100, 100));
        break;
    }
    // Nobody ever writes into this FIFO: opening it for reading the ordinary way waits for ever.
    const QString fifo = path(QStringLiteral("fifo.") + fileExtension(format));
    // mkfifo fails when the path already exists, so any file there is removed first.
    QFile::remove(fifo);
    // Only the owner may read or write the FIFO (mode 0600).
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Files files = sameFile(good);
    // Only the working state gets the FIFO; the other states get the good file.
    files[ClaudeStatus::Working] = fifo;
    const QStringList before = skinFolders();
    Import refused;
    refused.run(files, format);
    QVERIFY(!refused.succeeded());
    // Each row's text is the same one that unreadable content of that format gives in the
    // failuresNameNoInternalPath rows.
    QCOMPARE(refused.error().description, description);
    QVERIFY(!SkinManager::shared().isLoading());
    QCOMPARE(skinFolders(), before);

    Import later;
    // A later import of good files succeeds, so the failure left no import in progress.
    later.run(sameFile(good), format);
    QVERIFY(later.succeeded());
}

void TestCustomSkinImport::stoppingCancelsAndRemovesWhatWasMade_data()
{
    QTest::addColumn<bool>("quitting");
    QTest::newRow("the user cancels") << false;
    QTest::newRow("the application quits") << true;
}

void TestCustomSkinImport::stoppingCancelsAndRemovesWhatWasMade()
{
    QFETCH(bool, quitting);
    // Over 5 MB, so the import first compresses it into the temporary folder, which takes a while.
    QVERIFY(MediaFixtures::writeMp4(path("long.mp4"), 640, 360, 120));
    QVERIFY(MediaFixtures::padMp4(path("long.mp4"), 6 * 1024 * 1024));
    const QStringList before = skinFolders();
    std::optional<CustomSkinImport::Result> result;
    // Captures standard output, so the test can check afterwards that compression never reported
    // finishing.
    StdoutCapture console;
    SkinManager &library = SkinManager::shared();
    QObject scope;
    // Acts only once compression has made visible progress, so the stop lands mid-compression;
    // other messages and a compression report at 0 percent are ignored.
    connect(&library, &SkinManager::importProgressChanged, &scope, [&library, quitting] {
        const std::optional<ImportProgress> progress = library.importProgress();
        if (!progress || progress->message != QStringLiteral("Compressing video...") || progress->percentage == 0)
            return;
        // As a click would: from the event loop, not from inside the import's own report.
        if (quitting)
            QCoreApplication::quit();
        else
            QMetaObject::invokeMethod(&library, &SkinManager::cancelImport, Qt::QueuedConnection);
    });
    library.createCustomSkin(QStringLiteral("Interrupted"), std::nullopt, sameFile(path("long.mp4")),
                             AnimationFormat::Mp4, [&](const CustomSkinImport::Result &r) { result = r; });
    // When quitting, exec runs until the handler above calls quit, and the result must already be
    // there when exec returns; when cancelling, the loop is spun until the callback runs.
    if (quitting)
        QCoreApplication::exec();
    else
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);

    QVERIFY(result.has_value());
    QVERIFY(std::holds_alternative<DomainError>(*result));
    // Both ways of stopping end with the same cancellation error.
    QCOMPARE(std::get<DomainError>(*result).description, QStringLiteral("The import was cancelled"));
    QVERIFY(!library.isLoading());
    QVERIFY(!library.importProgress());
    QCOMPARE(skinFolders(), before);
    // The compressed temporary file is removed as well.
    QCOMPARE(QDir(QDir::tempPath()).entryList({QStringLiteral("compressed-*")}, QDir::Files), QStringList());
    const QStringList lines = console.lines();
    // Compression was stopped before it could finish and print its success line.
    QVERIFY(std::none_of(lines.begin(), lines.end(),
                         [](const QString &line) { return line.startsWith(QStringLiteral("✅ Video compressed")); }));
}

void TestCustomSkinImport::failuresNameNoInternalPath_data()
{
    QTest::addColumn<AnimationFormat>("format");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("description");

    // One small Lottie document shared by the Lottie rows.
    const QByteArray lottie = MediaFixtures::lottie(100, 100);
    // A file put where the skins folder belongs makes creating the skin's folder fail with the
    // system's "Not a directory".
    QTest::newRow("folder cannot be made") << AnimationFormat::Lottie << "cat.json" << lottie << Fault::BlockedFolder
                                           << "Could not create a folder for the new skin: Not a directory";
    QTest::newRow("no video") << AnimationFormat::Mp4 << "notes.mp4" << QByteArray("these are notes") << Fault::Content
                              << "Invalid video file";
    // The content is empty because this row's file is written by writeColourClip as a one-pixel
    // clip instead.
    QTest::newRow("picture of 1 x 1") << AnimationFormat::Mp4 << "tiny.mp4" << QByteArray() << Fault::TinyVideo
                                      << "Invalid video file: its picture is only 1 x 1 pixels";
    QTest::newRow("no GIF") << AnimationFormat::Gif << "notes.gif" << QByteArray("these are notes") << Fault::Content
                            << "Failed to load GIF: Could not create image source";
    // Replacing an op of 30 with 1800000000 gives a frame count far over 36000, so loading stops
    // there.
    QTest::newRow("endless Lottie") << AnimationFormat::Lottie << "cat.json"
                                    << QByteArray(lottie).replace("\"op\":30", "\"op\":1800000000") << Fault::Content
                                    << "Failed to load Lottie animation: The animation has more than 36000 frames";
    // The Lottie document plus 2 MiB of spaces is over the 1 MiB limit set for this row, so
    // copying it into the skin folder fails.
    QTest::newRow("copy cut short") << AnimationFormat::Lottie << "cat.json"
                                    << lottie + QByteArray(2 * 1024 * 1024, ' ') << Fault::CopyCut
                                    << "Could not copy cat.json into the skin: File too large";
}

// What the user reads names only the file they chose: the skin's folder is named by an id they
// never saw, under folders of the program's own; those go to the console.
void TestCustomSkinImport::failuresNameNoInternalPath()
{
    QFETCH(AnimationFormat, format);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(Fault, fault);
    QFETCH(QString, description);

    const QString chosen = path(fileName);
    // A real clip with a 1 x 1 picture, so the failure comes from its size rather than from its
    // content.
    if (fault == Fault::TinyVideo)
        QVERIFY(MediaFixtures::writeColourClip(chosen, QSize(1, 1), Qt::red,
                                               {AVCOL_SPC_UNSPECIFIED, AVCOL_PRI_UNSPECIFIED, AVCOL_TRC_UNSPECIFIED,
                                                AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV444P}));
    else
        TestFiles::write(chosen, content);
    const QString skins = SkinManager::shared().skinsDirectory();
    // For this row only, the skins directory becomes a plain file; it is restored after the run.
    if (fault == Fault::BlockedFolder) {
        QVERIFY(QDir(skins).removeRecursively());
        TestFiles::write(skins, "a file where the skins folder belongs");
    }
    StdoutCapture console;
    Import import;
    {
        // The limit exists only inside this block, so it covers the import and nothing after it;
        // rows other than the copy-cut one hold no limit.
        const std::optional<FileSizeLimit> limit =
            fault == Fault::CopyCut ? std::make_optional<FileSizeLimit>(1024 * 1024) : std::nullopt;
        import.run(sameFile(chosen), format);
    }
    // Puts the directory back so later tests can create skins.
    if (fault == Fault::BlockedFolder) {
        QVERIFY(QFile::remove(skins));
        QVERIFY(QDir().mkpath(skins));
    }

    QVERIFY(!import.succeeded());
    const QString shown = import.error().description;
    QCOMPARE(shown, description);
    // Matches the first three groups of a UUID, the shape of a skin folder's id.
    static const QRegularExpression uuid(QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"));
    // Neither an id, nor the temporary folder, nor the skins directory may appear in the text the
    // user is shown.
    QVERIFY2(!shown.contains(uuid) && !shown.contains(QDir::tempPath()) && !shown.contains(skins), qPrintable(shown));
    // For the two faults inside the program's own folders, the full path must still reach the
    // console.
    if (fault == Fault::BlockedFolder || fault == Fault::CopyCut) {
        const QStringList lines = console.lines();
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.contains(skins); }),
                 qPrintable(lines.join('\n')));
    }
}

QTEST_MAIN(TestCustomSkinImport)
#include "TestCustomSkinImport.moc"
