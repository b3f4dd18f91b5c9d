#include "CustomSkinImport.h"
#include "MediaFixtures.h"
#include "SkinFolder.h"
#include "SkinManager.h"
#include "SkinMetadata.h"
#include "StdoutCapture.h"
#include "TestFiles.h"
#include "VideoDecoder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(AnimationFormat)

namespace {
using Files = QMap<ClaudeStatus, QString>;

struct Record {
    int current;
    QString message;
    int percentage;

    bool operator==(const Record &) const = default;
};

char *toString(const Record &record)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(record.current).arg(record.message).arg(record.percentage)
                       .toUtf8().constData());
}

// Runs one import through the library and keeps what it published.
struct Import {
    QList<Record> records;
    QList<bool> loading;
    std::optional<CustomSkinImport::Result> result;
    bool progressAtCompletion = true;
    bool loadingAtCompletion = true;

    void run(const Files &files, AnimationFormat format, const QString &name = QStringLiteral("Tabby"))
    {
        SkinManager &library = SkinManager::shared();
        QObject scope;
        QObject::connect(&library, &SkinManager::importProgressChanged, &scope, [this, &library] {
            if (const std::optional<ImportProgress> progress = library.importProgress()) {
                QCOMPARE(progress->total, 4);
                QCOMPARE(progress->videoIndex, progress->current);
                records.append({progress->current, progress->message, progress->percentage});
            }
        });
        QObject::connect(&library, &SkinManager::isLoadingChanged, &scope,
                         [this, &library] { loading.append(library.isLoading()); });
        library.createCustomSkin(name, std::nullopt, files, format, [this, &library](const CustomSkinImport::Result &r) {
            progressAtCompletion = library.importProgress().has_value();
            loadingAtCompletion = library.isLoading();
            result = r;
        });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
    }

    const Skin &skin() const { return std::get<Skin>(*result); }
    const DomainError &error() const { return std::get<DomainError>(*result); }
    bool succeeded() const { return std::holds_alternative<Skin>(*result); }
};

QStringList skinFolders()
{
    return QDir(SkinManager::shared().skinsDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}
} // namespace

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

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    Files sameFile(const QString &file) const
    {
        return {{ClaudeStatus::Idle, file}, {ClaudeStatus::Working, file}, {ClaudeStatus::NeedsInput, file},
                {ClaudeStatus::Completed, file}};
    }

    QTemporaryDir m_dir;
    QStringList m_events;
};

void TestCustomSkinImport::init()
{
    SkinManager::resetShared();
    m_events.clear();
    connect(&SkinManager::shared(), &SkinManager::customSkinCreated, this,
            [this] { m_events.append(QStringLiteral("custom_skin_created")); });
    CustomSkinImport::setVideoTimings(1, 2);
}

void TestCustomSkinImport::importsVideosWithStageProgress()
{
    QVERIFY(MediaFixtures::writeMp4(path("clip.mp4"), 80, 48, 3));
    const int before = int(SkinManager::shared().availableSkins().size());
    Import import;
    import.run(sameFile(path("clip.mp4")), AnimationFormat::Mp4);
    QVERIFY(import.succeeded());

    // Each file: "Processing" at 0, then the video stages rising to "Finalizing..." at 100.
    QCOMPARE(import.records.first(), (Record{1, "Processing", 0}));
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
        for (int i = 2; i < entry.size(); ++i)
            QVERIFY(entry[i].percentage >= entry[i - 1].percentage);
    }
    QCOMPARE(import.records.last(), (Record{4, CustomSkinImport::finalMessage, 100}));
    QCOMPARE(import.loading, (QList<bool>{true, false}));
    QVERIFY(!import.progressAtCompletion);
    QVERIFY(!import.loadingAtCompletion);

    const Skin &skin = import.skin();
    const QList<Skin> &skins = SkinManager::shared().availableSkins();
    QCOMPARE(skins.size(), before + 1);
    QCOMPARE(skins.last(), skin);
    QVERIFY(SkinManager::shared().currentSkin().id != skin.id);
    QCOMPARE(skin.type, SkinType::Custom);
    QCOMPARE(skin.name, QStringLiteral("Tabby"));
    QVERIFY(!skin.isPurchased && !skin.accentColorHex && !skin.author);
    QCOMPARE(skin.needsInputVideoPath, QStringLiteral("needs_input.mp4"));

    const QDir folder(QDir(SkinManager::shared().skinsDirectory()).filePath(SkinFolder::idText(skin.id)));
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
             (QStringList{"completed.mp4", "idle.mp4", "metadata.json", "needs_input.mp4", "thumbnail.png", "working.mp4"}));
    QCOMPARE(QImage(folder.filePath("thumbnail.png")).size(), QSize(48, 48));
    QFile metadataFile(folder.filePath("metadata.json"));
    QVERIFY(metadataFile.open(QIODevice::ReadOnly));
    const std::optional<SkinMetadata> metadata = SkinMetadata::fromJson(metadataFile.readAll());
    QVERIFY(metadata);
    QCOMPARE(metadata->createdDate.toSecsSinceEpoch(), skin.createdDate.toSecsSinceEpoch());
    QCOMPARE(metadata->thumbnailPath, std::optional<QString>("thumbnail.png"));
    QCOMPARE(m_events, QStringList{"custom_skin_created"});
}

void TestCustomSkinImport::importsLottieFilesWithExactRecords()
{
    TestFiles::write(path("cat.json"), MediaFixtures::lottie(300, 150));
    Import import;
    import.run(sameFile(path("cat.json")), AnimationFormat::Lottie);
    QVERIFY(import.succeeded());

    QList<Record> expected{{1, "Processing", 0}};
    for (int k = 1; k <= 4; ++k)
        expected << Record{k, "Validating", 0} << Record{k, "Validated", 100};
    expected << Record{4, CustomSkinImport::finalMessage, 100};
    QCOMPARE(import.records, expected);
    QCOMPARE(import.skin().idleVideoPath, QStringLiteral("idle.json"));
    const QString folder = QDir(SkinManager::shared().skinsDirectory()).filePath(SkinFolder::idText(import.skin().id));
    QCOMPARE(QImage(QDir(folder).filePath("thumbnail.png")).size(), QSize(200, 200));
}

void TestCustomSkinImport::importsGifsWithThumbnailAndReport()
{
    QVERIFY(MediaFixtures::writeGif(path("cat.gif"), 60, 40, {10, 20}));
    Import import;
    import.run(sameFile(path("cat.gif")), AnimationFormat::Gif);
    QVERIFY(import.succeeded());
    QCOMPARE(import.records.last(), (Record{4, CustomSkinImport::finalMessage, 100}));
    QVERIFY(import.records.contains(Record{3, "Cropping to square...", 50}));
    QVERIFY(import.records.contains(Record{4, "Finalizing...", 100}));
    QCOMPARE(import.skin().thumbnailPath, std::optional<QString>("thumbnail.png"));
    QCOMPARE(m_events, QStringList{"custom_skin_created"});

    Import second;
    second.run(sameFile(path("cat.gif")), AnimationFormat::Gif);
    QVERIFY(second.succeeded());
    QCOMPARE(m_events.size(), 2);
}

void TestCustomSkinImport::failedVideoRemovesFolderAndStops()
{
    QVERIFY(MediaFixtures::writeMp4(path("clip.mp4"), 64, 48, 2));
    TestFiles::write(path("notes.mp4"), "these are notes, not a video");
    Files files = sameFile(path("clip.mp4"));
    files[ClaudeStatus::NeedsInput] = path("notes.mp4");
    const QStringList before = skinFolders();
    Import import;
    import.run(files, AnimationFormat::Mp4);

    QVERIFY(!import.succeeded());
    QCOMPARE(import.error().domain, QStringLiteral("VideoProcessor"));
    QCOMPARE(import.error().code, 11);
    QCOMPARE(import.error().description, QStringLiteral("Invalid video file"));
    QCOMPARE(skinFolders(), before);
    QVERIFY(!import.progressAtCompletion);
    QVERIFY(!import.loadingAtCompletion);
    QVERIFY(std::none_of(import.records.begin(), import.records.end(), [](const Record &r) { return r.current == 4; }));
    QVERIFY(m_events.isEmpty());
}

void TestCustomSkinImport::rejectedLottieEndsImport()
{
    TestFiles::write(path("cat.json"), MediaFixtures::lottie(100, 100));
    TestFiles::write(path("settings.json"), R"({"theme":"dark"})");
    Files files = sameFile(path("cat.json"));
    files[ClaudeStatus::Working] = path("settings.json");
    const QStringList before = skinFolders();
    Import import;
    import.run(files, AnimationFormat::Lottie);

    QVERIFY(!import.succeeded());
    QCOMPARE(import.error().description, QStringLiteral("Missing required Lottie animation fields"));
    QCOMPARE(import.records.last(), (Record{2, "Validating", 0}));
    QCOMPARE(skinFolders(), before);
}

void TestCustomSkinImport::refusesIncompleteFilesAndSecondImport()
{
    Files three = sameFile(path("cat.json"));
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
    QVERIFY(second.records.isEmpty() || second.records.first().current == 1);
    QTRY_VERIFY(first.has_value());
    QVERIFY(std::holds_alternative<Skin>(*first));
    QCOMPARE(SkinManager::shared().availableSkins().last().name, QStringLiteral("One"));
}

void TestCustomSkinImport::importsRealSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("side");
    QTest::newRow("360p") << QSize(640, 360) << 0 << 360;
    QTest::newRow("480p") << QSize(854, 480) << 0 << 480;
    QTest::newRow("720p") << QSize(1280, 720) << 0 << 720;
    QTest::newRow("full HD") << QSize(1920, 1080) << 0 << 1080;
    QTest::newRow("phone, turned") << QSize(1920, 1080) << 90 << 1080;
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
    QCOMPARE(QImage(folder.filePath("thumbnail.png")).size(), QSize(side, side));
    VideoDecoder idle(folder.filePath("idle.mp4"));
    QCOMPARE(idle.open(), VideoDecoder::OpenResult::Opened);
    QCOMPARE(QSize(idle.width(), idle.height()), QSize(side, side));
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
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Files files = sameFile(good);
    files[ClaudeStatus::Working] = fifo;
    const QStringList before = skinFolders();
    Import refused;
    refused.run(files, format);
    QVERIFY(!refused.succeeded());
    QCOMPARE(refused.error().description, description);
    QVERIFY(!SkinManager::shared().isLoading());
    QCOMPARE(skinFolders(), before);

    Import later;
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
    StdoutCapture console;
    SkinManager &library = SkinManager::shared();
    QObject scope;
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
    if (quitting)
        QCoreApplication::exec();
    else
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);

    QVERIFY(result.has_value());
    QVERIFY(std::holds_alternative<DomainError>(*result));
    QCOMPARE(std::get<DomainError>(*result).description, QStringLiteral("The import was cancelled"));
    QVERIFY(!library.isLoading());
    QVERIFY(!library.importProgress());
    QCOMPARE(skinFolders(), before);
    QCOMPARE(QDir(QDir::tempPath()).entryList({QStringLiteral("compressed-*")}, QDir::Files), QStringList());
    const QStringList lines = console.lines();
    QVERIFY(std::none_of(lines.begin(), lines.end(),
                         [](const QString &line) { return line.startsWith(QStringLiteral("✅ Video compressed")); }));
}

QTEST_MAIN(TestCustomSkinImport)
#include "TestCustomSkinImport.moc"
