// The skins that ship with the application, as committed under resources/Skins.
#include "platform/ResourceLocator.h"
#include "skins/GifReader.h"
#include "skins/LottieValidator.h"
#include "skins/SkinManager.h"
#include "skins/SkinMetadata.h"
#include "skins/VideoDecoder.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
// The state names are in the order idle, working, needs input, completed; each is also the base
// name of a skin's state file, and folderHoldsEveryFile pairs them by index with the four paths
// read from the metadata.
const QStringList kStates = {QStringLiteral("idle"), QStringLiteral("working"), QStringLiteral("needs_input"),
                             QStringLiteral("completed")};

// A shipped skin as the tests expect it: its folder name, its display name, and the format that
// every one of its state files uses.
struct BundledSkin
{
    QString id;
    QString name;
    AnimationFormat format;
};

// The four shipped skins in folder order, which drive the per-skin rows and paths; the library is
// expected to list them in a different order, with Pebble before Snowball.
const QList<BundledSkin> kSkins = {
    {QStringLiteral("00000000-0000-0000-0000-000000000001"), QStringLiteral("Default Cat"), AnimationFormat::Mp4},
    {QStringLiteral("00000000-0000-0000-0000-000000000002"), QStringLiteral("Midnight"), AnimationFormat::Mp4},
    {QStringLiteral("00000000-0000-0000-0000-000000000003"), QStringLiteral("Snowball"), AnimationFormat::Gif},
    {QStringLiteral("00000000-0000-0000-0000-000000000004"), QStringLiteral("Pebble"), AnimationFormat::Lottie},
};

QString resourcesFolder()
{
    // Resources are read from the source tree named by the PURRVIEW_SOURCE_DIR environment
    // variable rather than from an installed copy, so the tests check what is committed.
    return qEnvironmentVariable("PURRVIEW_SOURCE_DIR") + QStringLiteral("/resources");
}

QString skinFolder(const BundledSkin &skin)
{
    return resourcesFolder() + QStringLiteral("/Skins/") + skin.id;
}

QString stateFile(const BundledSkin &skin, const QString &state)
{
    // The expected path of one state's file; for example, state "idle" of a GIF skin gives <skin
    // folder>/idle.gif, with the extension taken from fileExtension of the skin's format.
    return skinFolder(skin) + QLatin1Char('/') + state + QLatin1Char('.') + fileExtension(skin.format);
}

// One row per state file of the skins of one format.
void addStateRows(AnimationFormat format)
{
    // Must be called from a _data function; each row is named by skin and state, such as "Midnight
    // working", and carries only the file path, so a failure names the exact file.
    QTest::addColumn<QString>("path");
    for (const BundledSkin &skin : kSkins) {
        if (skin.format != format)
            continue;
        for (const QString &state : kStates)
            QTest::newRow(qPrintable(skin.name + QLatin1Char(' ') + state)) << stateFile(skin, state);
    }
}

// Finds an expression anywhere in a Lottie document: a property whose "x" is a text.
bool holdsExpression(const QJsonValue &value)
{
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // Arrays are searched element by element, and a single element holding an expression makes
        // the whole array count.
        return std::any_of(array.begin(), array.end(), [](const QJsonValue &v) { return holdsExpression(v); });
    }
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    // An object whose "x" member is a string counts at once, without its other members being
    // looked at; a non-string "x" does not count, and the search goes on into the members.
    if (object.value(QStringLiteral("x")).isString())
        return true;
    // Otherwise every member value is searched recursively; a scalar ends its branch with false at
    // the isObject check.
    return std::any_of(object.begin(), object.end(), [](const QJsonValue &v) { return holdsExpression(v); });
}
} // namespace

class TestBundledSkins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void libraryLoadsAllFourWithDefaultCatFirst();
    void folderHoldsEveryFile_data();
    void folderHoldsEveryFile();
    void videosAreSquareSilentH264_data();
    void videosAreSquareSilentH264();
    void gifsAreSquareAndLoopForever_data();
    void gifsAreSquareAndLoopForever();
    void lottieFilesAreShapeLayersOnly_data();
    void lottieFilesAreShapeLayersOnly();
};

// Runs after each test function: it drops the shared library and clears the resources override, so
// the next test starts from a fresh library.
void TestBundledSkins::cleanup()
{
    SkinManager::resetShared();
    ResourceLocator::setResourcesDirectoryOverride(QString());
}

void TestBundledSkins::libraryLoadsAllFourWithDefaultCatFirst()
{
    // Set before shared() is used in this test, so the freshly reset library finds the committed
    // skins in the source tree.
    ResourceLocator::setResourcesDirectoryOverride(resourcesFolder());
    SkinManager &library = SkinManager::shared();
    QStringList names;
    for (const Skin &skin : library.availableSkins()) {
        names.append(skin.name);
        // Every listed skin must be bundled, since this test creates no custom skins.
        QCOMPARE(skin.type, SkinType::Bundled);
        // videoURL is asked for all four states of every skin, GIF and Lottie ones included, and
        // each must resolve to an existing local file.
        for (ClaudeStatus status : {ClaudeStatus::Idle, ClaudeStatus::Working, ClaudeStatus::NeedsInput, ClaudeStatus::Completed})
            QVERIFY(QFileInfo(library.videoURL(status, skin.id).toLocalFile()).isFile());
    }
    // The expected list puts Default Cat first and the others alphabetically, unlike the folder
    // order of kSkins, where Snowball precedes Pebble.
    QCOMPARE(names, QStringList({"Default Cat", "Midnight", "Pebble", "Snowball"}));
    // With no skin chosen, the current skin is expected to be Default Cat.
    QCOMPARE(library.currentSkin().name, QStringLiteral("Default Cat"));
}

void TestBundledSkins::folderHoldsEveryFile_data()
{
    QTest::addColumn<int>("index");
    // Rows carry an index into kSkins rather than the struct itself, so the column needs no
    // metatype registration.
    for (int i = 0; i < kSkins.size(); ++i)
        QTest::newRow(qPrintable(kSkins.at(i).name)) << i;
}

void TestBundledSkins::folderHoldsEveryFile()
{
    QFETCH(int, index);
    const BundledSkin &skin = kSkins.at(index);
    QFile file(skinFolder(skin) + QStringLiteral("/metadata.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const std::optional<SkinMetadata> metadata = SkinMetadata::fromJson(file.readAll(), &error);
    // On a parse failure, the reason fromJson gave is printed with the failure.
    QVERIFY2(metadata, qPrintable(error));
    QCOMPARE(metadata->name, skin.name);
    QCOMPARE(metadata->type, SkinType::Bundled);
    // The optional format must be present in the metadata and equal the expected one.
    QCOMPARE(metadata->animationFormat, std::optional(skin.format));
    QVERIFY(metadata->accentColorHex.has_value());
    // The paths are listed in kStates order, so index i pairs each metadata path with its state's
    // expected file.
    const QStringList paths = {metadata->idleVideoPath, metadata->workingVideoPath, metadata->needsInputVideoPath,
                               metadata->completedVideoPath};
    for (int i = 0; i < kStates.size(); ++i) {
        // Each metadata path is relative to the skin folder and must name the state file exactly,
        // extension included; the file must then exist on disk.
        QCOMPARE(skinFolder(skin) + QLatin1Char('/') + paths.at(i), stateFile(skin, kStates.at(i)));
        QVERIFY2(QFileInfo(stateFile(skin, kStates.at(i))).isFile(), qPrintable(stateFile(skin, kStates.at(i))));
    }
    QCOMPARE(metadata->thumbnailPath, std::optional(QStringLiteral("thumbnail.png")));

    // A video skin's thumbnail has the video's size; the others are 200 x 200.
    const QImage thumbnail(skinFolder(skin) + QStringLiteral("/thumbnail.png"));
    // 512 matches the 512 x 512 size that videosAreSquareSilentH264 requires of every video.
    const int side = skin.format == AnimationFormat::Mp4 ? 512 : 200;
    QCOMPARE(thumbnail.size(), QSize(side, side));
}

void TestBundledSkins::videosAreSquareSilentH264_data()
{
    addStateRows(AnimationFormat::Mp4);
}

void TestBundledSkins::videosAreSquareSilentH264()
{
    QFETCH(QString, path);
    AVFormatContext *format = nullptr;
    // A non-zero return means FFmpeg could not open the file as media.
    QCOMPARE(avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr), 0);
    // The guard frees the context on every exit from this point, including the early return that a
    // failing QCOMPARE makes; avformat_close_input also sets the pointer to null.
    const auto closer = qScopeGuard([&format] { avformat_close_input(&format); });
    QVERIFY(avformat_find_stream_info(format, nullptr) >= 0);
    // Exactly one stream: no audio track sits alongside the video, which is what makes the video
    // silent.
    QCOMPARE(format->nb_streams, 1u);
    const AVCodecParameters *codec = format->streams[0]->codecpar;
    QCOMPARE(codec->codec_type, AVMEDIA_TYPE_VIDEO);
    QCOMPARE(codec->codec_id, AV_CODEC_ID_H264);

    VideoDecoder decoder(path);
    // The project's own decoder must agree: 512 pixels square, no rotation to apply, and exactly
    // 30 frames per second.
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    QCOMPARE(QSize(decoder.width(), decoder.height()), QSize(512, 512));
    QCOMPARE(decoder.rotation(), 0);
    QCOMPARE(av_q2d(decoder.frameRate()), 30.0);
    int frames = 0;
    // Decodes to the end; nextFrame returning false marks either the end of the stream or an
    // error, and atError below tells the two apart.
    while (decoder.nextFrame())
        ++frames;
    QVERIFY(!decoder.atError());
    // At 30 fps, 60 to 120 frames is 2 to 4 seconds, the same range the Lottie test demands.
    QVERIFY2(frames >= 60 && frames <= 120, qPrintable(QString::number(frames)));
}

void TestBundledSkins::gifsAreSquareAndLoopForever_data()
{
    addStateRows(AnimationFormat::Gif);
}

void TestBundledSkins::gifsAreSquareAndLoopForever()
{
    QFETCH(QString, path);
    GifReader reader(path);
    QVERIFY2(reader.open(), qPrintable(reader.errorString()));
    // The canvas must be square, but its size isn't fixed here, unlike the 512 required of videos.
    QCOMPARE(reader.canvasSize().width(), reader.canvasSize().height());
    // A loop count of 0 stored in a GIF means loop forever.
    QCOMPARE(reader.loopCount(), std::optional<int>(0));
    QVERIFY(reader.frameCount() > 1);
    // Qt's own reader, which the GIF player uses, sees the same frames looping for ever.
    QImageReader qtReader(path);
    QCOMPARE(qtReader.imageCount(), reader.frameCount());
    // QImageReader reports -1 for a GIF that loops forever, and it must count as many frames as
    // GifReader does.
    QCOMPARE(qtReader.loopCount(), -1);
}

void TestBundledSkins::lottieFilesAreShapeLayersOnly_data()
{
    addStateRows(AnimationFormat::Lottie);
}

void TestBundledSkins::lottieFilesAreShapeLayersOnly()
{
    QFETCH(QString, path);
    // The project's validator must return no result for the file, which this test treats as
    // passing.
    QCOMPARE(LottieValidator::validate(path).has_value(), false);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    // In Lottie, "fr" is the frame rate and "op" the out point in frames, so an op of 90 at 30 fps
    // is 3 seconds, inside the 2 to 4 allowed.
    QCOMPARE(document.value(QStringLiteral("fr")).toDouble(), 30.0);
    QCOMPARE(document.value(QStringLiteral("w")), document.value(QStringLiteral("h")));
    const double seconds = document.value(QStringLiteral("op")).toDouble() / 30;
    QVERIFY(seconds >= 2 && seconds <= 4);
    // No assets means no embedded or referenced images or precompositions.
    QVERIFY(document.value(QStringLiteral("assets")).toArray().isEmpty());
    // Shape layers and the null layers that carry their parents' motion; no image or text.
    for (const QJsonValue &layer : document.value(QStringLiteral("layers")).toArray()) {
        // A layer without "ty" reads as -1 and fails, and the type found is printed.
        const int type = layer.toObject().value(QStringLiteral("ty")).toInt(-1);
        QVERIFY2(type == 3 || type == 4, qPrintable(QString::number(type)));
    }
    // Expressions are rejected anywhere in the document, not just in the layers.
    QVERIFY(!holdsExpression(document));
}

QTEST_GUILESS_MAIN(TestBundledSkins)
#include "TestBundledSkins.moc"
