// The skins that ship with the application, as committed under resources/Skins.
#include "skins/GifReader.h"
#include "skins/LottieValidator.h"
#include "skins/VideoDecoder.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
const QStringList kStates = {QStringLiteral("idle"), QStringLiteral("working"), QStringLiteral("needs_input"),
                             QStringLiteral("completed")};

struct BundledSkin
{
    QString id;
    QString name;
    QString format;
    QString extension;
};

const QList<BundledSkin> kSkins = {
    {QStringLiteral("00000000-0000-0000-0000-000000000001"), QStringLiteral("Default Cat"), QStringLiteral("mp4"), QStringLiteral("mp4")},
    {QStringLiteral("00000000-0000-0000-0000-000000000002"), QStringLiteral("Midnight"), QStringLiteral("mp4"), QStringLiteral("mp4")},
    {QStringLiteral("00000000-0000-0000-0000-000000000003"), QStringLiteral("Snowball"), QStringLiteral("gif"), QStringLiteral("gif")},
    {QStringLiteral("00000000-0000-0000-0000-000000000004"), QStringLiteral("Pebble"), QStringLiteral("lottie"), QStringLiteral("json")},
};

QString skinsFolder()
{
    return qEnvironmentVariable("PURRVIEW_SOURCE_DIR") + QStringLiteral("/resources/Skins");
}

QString stateFile(const BundledSkin &skin, const QString &state)
{
    return skinsFolder() + QLatin1Char('/') + skin.id + QLatin1Char('/') + state + QLatin1Char('.') + skin.extension;
}

// One row per state file of the skins of one format.
void addStateRows(const QString &format)
{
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
        return std::any_of(array.begin(), array.end(), [](const QJsonValue &v) { return holdsExpression(v); });
    }
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    if (object.value(QStringLiteral("x")).isString())
        return true;
    return std::any_of(object.begin(), object.end(), [](const QJsonValue &v) { return holdsExpression(v); });
}
} // namespace

class TestBundledSkins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderHoldsEveryFile_data();
    void folderHoldsEveryFile();
    void videosAreSquareSilentH264_data();
    void videosAreSquareSilentH264();
    void gifsAreSquareAndLoopForever_data();
    void gifsAreSquareAndLoopForever();
    void lottieFilesAreShapeLayersOnly_data();
    void lottieFilesAreShapeLayersOnly();
};

void TestBundledSkins::folderHoldsEveryFile_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < kSkins.size(); ++i)
        QTest::newRow(qPrintable(kSkins.at(i).name)) << i;
}

void TestBundledSkins::folderHoldsEveryFile()
{
    QFETCH(int, index);
    const BundledSkin &skin = kSkins.at(index);
    QFile file(skinsFolder() + QLatin1Char('/') + skin.id + QStringLiteral("/metadata.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject metadata = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(metadata.value(QStringLiteral("name")).toString(), skin.name);
    QCOMPARE(metadata.value(QStringLiteral("type")).toString(), QStringLiteral("bundled"));
    QCOMPARE(metadata.value(QStringLiteral("animationFormat")).toString(), skin.format);
    QVERIFY(!metadata.value(QStringLiteral("accentColorHex")).toString().isEmpty());
    const QStringList pathKeys = {QStringLiteral("idleVideoPath"), QStringLiteral("workingVideoPath"),
                                  QStringLiteral("needsInputVideoPath"), QStringLiteral("completedVideoPath")};
    for (int i = 0; i < kStates.size(); ++i) {
        QCOMPARE(metadata.value(pathKeys.at(i)).toString(), kStates.at(i) + QLatin1Char('.') + skin.extension);
        QVERIFY2(QFileInfo(stateFile(skin, kStates.at(i))).isFile(), qPrintable(stateFile(skin, kStates.at(i))));
    }
    QCOMPARE(metadata.value(QStringLiteral("thumbnailPath")).toString(), QStringLiteral("thumbnail.png"));

    // A video skin's thumbnail has the video's size; the others are 200 x 200.
    const QImage thumbnail(skinsFolder() + QLatin1Char('/') + skin.id + QStringLiteral("/thumbnail.png"));
    const int side = skin.format == QLatin1String("mp4") ? 512 : 200;
    QCOMPARE(thumbnail.size(), QSize(side, side));
}

void TestBundledSkins::videosAreSquareSilentH264_data()
{
    addStateRows(QStringLiteral("mp4"));
}

void TestBundledSkins::videosAreSquareSilentH264()
{
    QFETCH(QString, path);
    AVFormatContext *format = nullptr;
    QCOMPARE(avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr), 0);
    const auto closer = qScopeGuard([&format] { avformat_close_input(&format); });
    QVERIFY(avformat_find_stream_info(format, nullptr) >= 0);
    QCOMPARE(format->nb_streams, 1u);
    const AVCodecParameters *codec = format->streams[0]->codecpar;
    QCOMPARE(codec->codec_type, AVMEDIA_TYPE_VIDEO);
    QCOMPARE(codec->codec_id, AV_CODEC_ID_H264);

    VideoDecoder decoder(path);
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    QCOMPARE(QSize(decoder.width(), decoder.height()), QSize(512, 512));
    QCOMPARE(decoder.rotation(), 0);
    QCOMPARE(av_q2d(decoder.frameRate()), 30.0);
    int frames = 0;
    while (decoder.nextFrame())
        ++frames;
    QVERIFY(!decoder.atError());
    QVERIFY2(frames >= 60 && frames <= 120, qPrintable(QString::number(frames)));
}

void TestBundledSkins::gifsAreSquareAndLoopForever_data()
{
    addStateRows(QStringLiteral("gif"));
}

void TestBundledSkins::gifsAreSquareAndLoopForever()
{
    QFETCH(QString, path);
    GifReader reader(path);
    QVERIFY2(reader.open(), qPrintable(reader.errorString()));
    QCOMPARE(reader.canvasSize().width(), reader.canvasSize().height());
    QCOMPARE(reader.loopCount(), std::optional<int>(0));
    QVERIFY(reader.frameCount() > 1);
}

void TestBundledSkins::lottieFilesAreShapeLayersOnly_data()
{
    addStateRows(QStringLiteral("lottie"));
}

void TestBundledSkins::lottieFilesAreShapeLayersOnly()
{
    QFETCH(QString, path);
    QCOMPARE(LottieValidator::validate(path).has_value(), false);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(document.value(QStringLiteral("fr")).toDouble(), 30.0);
    QCOMPARE(document.value(QStringLiteral("w")), document.value(QStringLiteral("h")));
    const double seconds = document.value(QStringLiteral("op")).toDouble() / 30;
    QVERIFY(seconds >= 2 && seconds <= 4);
    QVERIFY(document.value(QStringLiteral("assets")).toArray().isEmpty());
    // Shape layers and the null layers that carry their parents' motion; no image or text.
    for (const QJsonValue &layer : document.value(QStringLiteral("layers")).toArray()) {
        const int type = layer.toObject().value(QStringLiteral("ty")).toInt(-1);
        QVERIFY2(type == 3 || type == 4, qPrintable(QString::number(type)));
    }
    QVERIFY(!holdsExpression(document));
}

QTEST_GUILESS_MAIN(TestBundledSkins)
#include "TestBundledSkins.moc"
