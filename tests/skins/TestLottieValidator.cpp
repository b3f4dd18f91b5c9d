/*
 * Tests LottieValidator::validate and generateThumbnail on files written into one temporary
 * folder. It covers the error reported for each kind of bad input, images kept beside the
 * animation, repeated keys refused, thumbnails drawn in the file's own key order, and the limits
 * from LottieBounds and LottieDocument. Those limits cover layers, frames, timing, size, shapes,
 * nesting, pictures, objects and bytes. The helpers build Lottie JSON by splicing text pieces
 * (shapes, groups, repeaters, layers, precompositions, whole documents) and a PNG whose header
 * claims a size its data does not hold. In the bounds and repeated-key tests a refused file must
 * also yield no thumbnail.
 */
#include "LottieBounds.h"
#include "LottieDocument.h"
#include "LottieValidator.h"
#include "MediaFixtures.h"
#include "TestFiles.h"

#include <QDir>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestLottieValidator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validatesInOrder_data();
    void validatesInOrder();
    void neverHangsOnWhatIsNoFile();
    void keepsImagesInsideItsFolder_data();
    void keepsImagesInsideItsFolder();
    void refusesRepeatedKeys_data();
    void refusesRepeatedKeys();
    void drawsKeysInTheFilesOrder();
    void boundsTheWork_data();
    void boundsTheWork();
    void saysWhenAFileIsTooLarge();

private:
    // Shared by every test of the object, so files and FIFOs made in one row are still there in
    // the next. That is why the FIFO makers first check whether the pipe exists, since mkfifo
    // fails on an existing path.
    QTemporaryDir m_dir;
};

namespace {
// A fixed transform spliced into layers as a key and value: full opacity, no rotation, position
// and anchor at the origin, scale 100%. It carries no leading or trailing comma, so callers supply
// them.
const QByteArray Transform = R"("ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[0,0,0]},)"
                             R"("a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}})";

// Returns two comma-separated shape items, a 10 x 10 rectangle and an opaque blue fill, ready to
// sit inside a "shapes" or "it" array.
QByteArray rectangle()
{
    return R"({"ty":"rc","d":1,"s":{"a":0,"k":[10,10]},"p":{"a":0,"k":[5,5]},"r":{"a":0,"k":0}},)"
           R"({"ty":"fl","c":{"a":0,"k":[0,0,1,1]},"o":{"a":0,"k":100},"r":1})";
}

// A repeater of `copies` (an animatable property), each copy moved a little.
QByteArray repeater(const QByteArray &copies)
{
    // `copies` is spliced in as raw text, so it must be a whole property object such as
    // {"a":0,"k":100}, not a bare number.
    return R"({"ty":"rp","c":)" + copies + R"(,"o":{"a":0,"k":0},"m":1,"tr":{"ty":"tr","p":{"a":0,"k":[1,1]},)"
           R"("a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},)"
           R"("so":{"a":0,"k":100},"eo":{"a":0,"k":100}}})";
}

QByteArray group(const QByteArray &items)
{
    return R"({"ty":"gr","it":[)" + items + "]}";
}

QByteArray shapeLayerOf(const QByteArray &shapes)
{
    // A shape layer (type 4) shown from frame 0 to 30; `shapes` must already be comma-separated
    // items.
    return R"({"ty":4,"ind":1,"ip":0,"op":30,"st":0,)" + Transform + R"(,"shapes":[)" + shapes + "]}";
}

QByteArray precompLayer(const QByteArray &id)
{
    // A precomposition layer (type 0) showing the asset whose id is `id`, at 100 x 100. Nothing
    // here checks that such an asset exists.
    return R"({"ty":0,"refId":")" + id + R"(","ind":1,"ip":0,"op":30,"st":0,"w":100,"h":100,)" + Transform + "}";
}

// A 100 x 100 animation of 30 frames; `assets` are precompositions by id.
QByteArray document(const QByteArray &layers, const QList<std::pair<QByteArray, QByteArray>> &assets = {})
{
    QByteArray list;
    // Commas go only between assets, so an empty list gives "assets":[].
    for (const auto &[id, assetLayers] : assets)
        list += QByteArray(list.isEmpty() ? "" : ",") + R"({"id":")" + id + R"(","layers":[)" + assetLayers + "]}";
    return R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":100,"h":100,"assets":[)" + list + R"(],"layers":[)" + layers
           + "]}";
}

QByteArray shapeLayer(const QByteArray &shapes)
{
    return document(shapeLayerOf(shapes));
}

// Bitwise CRC-32 as PNG chunks need it: start at all ones, then for each bit shift right and XOR
// in the reflected polynomial 0xEDB88320 when the bit shifted out was set. The mask 0 - (crc & 1)
// is all ones or zero, so the polynomial is applied without a branch, and the result is inverted
// at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// PNG stores lengths, sizes and CRCs most significant byte first.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &body)
{
    // The length counts only the body, while the CRC covers the type and the body, as PNG
    // requires.
    return bigEndian(quint32(body.size())) + type + body + bigEndian(crc32(type + body));
}

// A PNG whose header claims `side` x `side` pixels (what a decoder allocates for) and whose data
// is empty.
QByteArray claimedPng(int side)
{
    // The header holds the claimed width and height followed by fixed bytes. The same small IDAT
    // is used whatever the side, so a claim of 16000 x 16000 still takes only a few dozen bytes.
    const QByteArray header = bigEndian(quint32(side)) + bigEndian(quint32(side)) + QByteArray("\x08\x02\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray("\x78\x9c\x03\0\0\0\0\x01", 8)) + pngChunk("IEND", {});
}

// Joins `times` copies with `separator`: repeated("a", 3) gives "a,a,a", and any `times` below 2
// gives a single copy.
QByteArray repeated(QByteArray text, int times, char separator = ',')
{
    QByteArray all = text;
    for (int i = 1; i < times; ++i)
        all += separator + text;
    return all;
}
} // namespace

void TestLottieValidator::validatesInOrder_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("description"); // empty: valid

    QByteArray oldVersion = MediaFixtures::lottie(100, 100);
    // Only the version string changes and the row still passes, so no version is refused.
    oldVersion.replace("\"5.7.4\"", "\"0.0.1\"");
    QTest::newRow("animation") << MediaFixtures::lottie(100, 100) << QString();
    QTest::newRow("any version") << oldVersion << QString();
    QTest::newRow("array") << QByteArray("[1, 2]") << "Invalid JSON format";
    QTest::newRow("string") << QByteArray("\"lottie\"") << "Invalid JSON format";
    QTest::newRow("empty file") << QByteArray() << "Invalid JSON format";
    QTest::newRow("broken JSON") << QByteArray("{\"v\": ") << "Invalid JSON format";
    QTest::newRow("no layers") << QByteArray(R"({"v":"5.7.4","fr":30,"w":10,"h":10})")
                               << "Missing required Lottie animation fields";
    QTest::newRow("empty object") << QByteArray("{}") << "Missing required Lottie animation fields";
    QTest::newRow("JSON but no animation") << QByteArray(R"({"name":"settings","theme":"dark"})")
                                           << "Missing required Lottie animation fields";
    // Every required key is present, so the field check passes and the failure comes from loading
    // the values. This shows that presence is checked before values.
    QTest::newRow("all null") << QByteArray(R"({"v":null,"fr":null,"w":null,"h":null,"layers":null})")
                              << "Failed to load Lottie animation: The animation has no frame rate";
    // As some editors save it.
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + MediaFixtures::lottieShape(100, 100) << QString();
    // 36000 frames at 60 fps are exactly 600 seconds, so this sits on both the frame limit and the
    // ten-minute limit without passing either.
    QTest::newRow("ten minutes at 60 fps")
        << MediaFixtures::lottie(512, 512).replace("\"fr\":30", "\"fr\":60").replace("\"op\":30", "\"op\":36000")
        << QString();
    // A repeater of 100 copies stays well under the 10000-shape limit.
    QTest::newRow("a hundred shapes repeated")
        << shapeLayer(rectangle() + ',' + repeater("{\"a\":0,\"k\":100}")) << QString();
}

void TestLottieValidator::validatesInOrder()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, description);
    // Named after the data row, so each row writes its own file.
    const QString path = m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentDataTag()));
    TestFiles::write(path, content);

    const std::optional<LottieValidationError> error = LottieValidator::validate(path);
    QCOMPARE(error ? error->localizedDescription() : QString(), description);

    // Checked in every row: a path that does not exist must be reported as not found, not as
    // invalid JSON.
    const std::optional<LottieValidationError> missing = LottieValidator::validate(m_dir.filePath("missing.json"));
    QVERIFY(missing);
    QCOMPARE(missing->localizedDescription(), QStringLiteral("Lottie file not found"));
}

void TestLottieValidator::neverHangsOnWhatIsNoFile()
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.json"));
    // Nothing ever writes to this FIFO, so opening it to read would block. The test finishes only
    // if validate refuses it without waiting, and the refusal must be reported as invalid JSON.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(LottieValidator::validate(fifo), std::optional(LottieValidationError::invalidJSON()));
    QVERIFY(!LottieValidator::generateThumbnail(m_dir.filePath(QStringLiteral("missing.json")), 200, 200));
}

void TestLottieValidator::keepsImagesInsideItsFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("embedded");
    // `folder` and `name` are joined into the image path, and `embedded` marks the name as inline
    // data.
    QTest::addColumn<bool>("valid");
    // A 1x1 PNG.
    const QString png = QStringLiteral("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    QTest::newRow("embedded") << QString() << png << true << true;
    QTest::newRow("beside") << QString() << QStringLiteral("cat.png") << false << true;
    QTest::newRow("folder that climbs") << QStringLiteral("../../") << QStringLiteral("secret.png") << false << false;
    QTest::newRow("absolute folder") << QStringLiteral("/etc/") << QStringLiteral("passwd") << false << false;
    // Only a bare name beside the animation or data marked embedded passes; even a subfolder below
    // the animation is refused.
    QTest::newRow("subfolder") << QStringLiteral("images/") << QStringLiteral("cat.png") << false << false;
    QTest::newRow("name that climbs") << QString() << QStringLiteral("../secret.png") << false << false;
    // The same data text without the embedded mark is taken as a file name and refused.
    QTest::newRow("data not marked embedded") << QString() << png << false << false;
    // Opening a FIFO beside the file would wait for a writer for ever.
    QTest::newRow("FIFO beside") << QString() << QStringLiteral("pipe.png") << false << false;
}

void TestLottieValidator::keepsImagesInsideItsFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, embedded);
    QFETCH(bool, valid);
    // Made once and left in place for the FIFO row; the other rows never name it.
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.png"));
    if (!QFileInfo::exists(pipe))
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString path = m_dir.filePath(QStringLiteral("image.json"));
    TestFiles::write(path, MediaFixtures::lottieWithImage(folder, name, embedded));

    const std::optional<LottieValidationError> error = LottieValidator::validate(path);
    // !error is true exactly when the row should pass.
    QCOMPARE(!error, valid);
    if (error) {
        QCOMPARE(error->kind(), LottieValidationError::Kind::LoadFailed);
        // The message quotes the path as written, with folder and name joined.
        QCOMPARE(error->localizedDescription(),
                 QStringLiteral("Failed to load Lottie animation: Image \"%1\" is neither embedded nor a file beside "
                                "the animation").arg(folder + name));
    }
}

void TestLottieValidator::refusesRepeatedKeys_data()
{
    QTest::addColumn<QByteArray>("document");
    // The JSON reader keeps the last "assets", rlottie would read the first, which leads out of
    // the folder into a FIFO.
    QByteArray assetsTwice = MediaFixtures::lottieWithImage(QStringLiteral("../"), QStringLiteral("outside.png"));
    // Inserted before the final brace, this adds a second, empty "assets" key to the top object.
    assetsTwice.insert(assetsTwice.lastIndexOf('}'), R"(,"assets":[])");
    QByteArray escapedTwice = MediaFixtures::lottieWithImage(QStringLiteral("../"), QStringLiteral("outside.png"));
    escapedTwice.insert(escapedTwice.lastIndexOf('}'), R"(,"\u0061ssets":[])");
    QByteArray nestedTwice = MediaFixtures::lottieShape(100, 100);
    // Gives the fill object two "ty" keys, so the check must reach objects nested inside shapes.
    nestedTwice.replace(R"({"ty":"fl",)", R"({"ty":"fl","ty":"st",)");
    QTest::newRow("top level") << assetsTwice;
    QTest::newRow("spelled with an escape") << escapedTwice;
    QTest::newRow("inside a shape") << nestedTwice;
}

void TestLottieValidator::refusesRepeatedKeys()
{
    QFETCH(QByteArray, document);
    // The animation lives in skin/, so "../outside.png" points at outside.png in the temporary
    // folder, which is made a FIFO just below.
    QDir(m_dir.path()).mkpath(QStringLiteral("skin"));
    const QString pipe = m_dir.filePath(QStringLiteral("outside.png"));
    if (!QFileInfo::exists(pipe))
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString path = m_dir.filePath(QStringLiteral("skin/twice.json"));
    TestFiles::write(path, document);
    // Refused as a load failure naming the repeated key, and no thumbnail may be made from the
    // same file either.
    QCOMPARE(LottieValidator::validate(path),
             std::optional(LottieValidationError::loadFailed(
                 QStringLiteral("A key appears more than once in the same object"))));
    QVERIFY(!LottieValidator::generateThumbnail(path, 20, 20));
}

void TestLottieValidator::drawsKeysInTheFilesOrder()
{
    // Written out again, a shape's keys would be sorted and those before "ty" lost to rlottie.
    const QString path = m_dir.filePath(QStringLiteral("shape.json"));
    TestFiles::write(path, MediaFixtures::lottieShape(100, 100));
    QCOMPARE(LottieValidator::validate(path), std::nullopt);
    const std::optional<QImage> thumbnail = LottieValidator::generateThumbnail(path, 40, 40);
    QVERIFY(thumbnail);
    // Valid and drawn: points near two corners and at the centre of the 40 x 40 thumbnail must all
    // be the fixture's blue.
    for (const QPoint point : {QPoint(1, 1), QPoint(20, 20), QPoint(38, 38)})
        QCOMPARE(thumbnail->pixelColor(point), QColor(Qt::blue));
}

void TestLottieValidator::boundsTheWork_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");

    const QByteArray small = MediaFixtures::lottie(10, 10);
    // Takes the text between the first '[' and the last ']' of the small fixture as one layer.
    const qsizetype first = small.indexOf('[');
    const QByteArray layer = small.mid(first + 1, small.lastIndexOf(']') - first - 1);
    QByteArray layers = "[" + layer;
    // With the copy made before the loop this gives MaxLayers + 1 copies, which go in front of the
    // fixture's own layers, so the total passes the limit.
    for (int i = 0; i < int(LottieBounds::MaxLayers); ++i)
        layers += ',' + layer;
    QByteArray manyLayers = MediaFixtures::lottie(10, 10);
    manyLayers.replace("\"layers\":[", "\"layers\":" + layers + ",");
    QTest::newRow("layers") << manyLayers << QStringLiteral("The animation has more than 1000 layers");

    // Relies on the fixture containing "fr":30 and "ip":0,"op":30 literally; replace changes
    // nothing if they are absent.
    const auto timed = [](int side, const char *rate, const char *start, const char *end) {
        return MediaFixtures::lottie(side, side)
            .replace("\"fr\":30", QByteArray("\"fr\":") + rate)
            .replace("\"ip\":0,\"op\":30", QByteArray("\"ip\":") + start + ",\"op\":" + end);
    };
    // A tiny canvas buys no more frames.
    QTest::newRow("billion frames of 1 x 1") << timed(1, "30", "0", "1800000000")
                                             << QStringLiteral("The animation has more than 36000 frames");
    // An end frame written with an exponent is still read as a number.
    QTest::newRow("400 million frames of 2 x 2") << timed(2, "30", "0", "4e8")
                                                 << QStringLiteral("The animation has more than 36000 frames");
    // 36000 frames is at the frame limit, but at 1 fps they last 36000 seconds, so the duration
    // check refuses the file.
    QTest::newRow("ten hours") << timed(100, "1", "0", "36000")
                               << QStringLiteral("The animation is longer than 10 minutes");
    QTest::newRow("no frame rate") << timed(100, "0", "0", "30") << QStringLiteral("The animation has no frame rate");
    // 1000 frames a second against a limit of 120.
    QTest::newRow("too fast") << timed(100, "1000", "0", "30")
                              << QStringLiteral("The animation plays faster than 120 frames a second");
    // An out point equal to or below the in point leaves a frame count of zero or less.
    QTest::newRow("ends where it starts") << timed(100, "30", "5", "5") << QStringLiteral("The animation has no frames");
    QTest::newRow("ends before it starts") << timed(100, "30", "30", "0") << QStringLiteral("The animation has no frames");
    QTest::newRow("no size") << MediaFixtures::lottie(0, 0) << QStringLiteral("The animation has no size");
    // 100000 wide passes 8192 even though the height is small.
    QTest::newRow("huge canvas") << MediaFixtures::lottie(100000, 100)
                                 << QStringLiteral("The animation is larger than 8192 x 8192");

    const QString tooManyShapes = QStringLiteral("The animation draws more than 10000 shapes in one frame");
    QTest::newRow("repeater of 100000")
        << shapeLayer(rectangle() + ',' + repeater("{\"a\":0,\"k\":100000}")) << tooManyShapes;
    // The count starts at 1 and reaches 100000 at frame 20, so the largest value an animated count
    // reaches is judged, not only its first.
    QTest::newRow("repeater animated up to 100000")
        << shapeLayer(rectangle() + ',' + repeater(R"({"a":1,"k":[{"t":0,"s":[1]},{"t":20,"s":[100000]}]})"))
        << tooManyShapes;
    // Each is harmless alone: 200 copies of a group that repeats its rectangle 200 times.
    QTest::newRow("nested repeaters")
        << shapeLayer(group(rectangle() + ',' + repeater("{\"a\":0,\"k\":200}")) + ',' + repeater("{\"a\":0,\"k\":200}"))
        << tooManyShapes;
    // One precomposition of 100 rectangles, shown by 101 layers.
    QTest::newRow("precomposition shown many times")
        << document(repeated(precompLayer("p"), 101),
                    {{"p", shapeLayerOf(rectangle() + ',' + repeater("{\"a\":0,\"k\":50}"))}})
        << tooManyShapes;
    // Ten top layers show p1, and p1, p2 and p3 each hold ten layers showing the next, with one
    // shape layer in p4. Only 41 layers are written, but counted as shown they are 10 + 100 + 1000
    // + 10000, so the layer limit applies to layers as shown.
    QList<std::pair<QByteArray, QByteArray>> fanOut;
    for (int level = 1; level <= 3; ++level)
        fanOut.append({"p" + QByteArray::number(level), repeated(precompLayer("p" + QByteArray::number(level + 1)), 10)});
    fanOut.append({"p4", shapeLayerOf(rectangle())});
    QTest::newRow("precompositions fanning out")
        << document(repeated(precompLayer("p1"), 10), fanOut) << QStringLiteral("The animation has more than 1000 layers");
    // The only layer of p shows p itself.
    QTest::newRow("precomposition inside itself")
        << document(precompLayer("p"), {{"p", precompLayer("p")}})
        << QStringLiteral("A part of the animation contains itself");
    QList<std::pair<QByteArray, QByteArray>> chain;
    // p1 to p(MaxNesting + 1) each show the next and the last asset holds a shape layer, so with
    // the top layer the chain goes past the nesting limit.
    for (int level = 1; level <= LottieBounds::MaxNesting + 1; ++level)
        chain.append({"p" + QByteArray::number(level), precompLayer("p" + QByteArray::number(level + 1))});
    chain.append({"p" + QByteArray::number(LottieBounds::MaxNesting + 2), shapeLayerOf(rectangle())});
    QTest::newRow("precompositions nested too deep")
        << document(precompLayer("p1"), chain) << QStringLiteral("The animation nests its parts more than 16 deep");
    const QString tooManyPixels = QStringLiteral("The pictures in the animation hold more than 16 million pixels");
    // 16000 x 16000 claims 256 million pixels against a limit of 16 million, though the data holds
    // none.
    QTest::newRow("embedded picture of 16000 x 16000")
        << MediaFixtures::lottieWithImage(QString(), QString::fromLatin1("data:image/png;base64," + claimedPng(16000).toBase64()),
                                          true)
        << tooManyPixels;
    // huge.png is written by boundsTheWork before every row.
    QTest::newRow("picture beside of 16000 x 16000")
        << MediaFixtures::lottieWithImage(QString(), QStringLiteral("huge.png")) << tooManyPixels;
    // 10000 opening brackets and then 10000 closing ones, under an extra key placed before "v".
    QTest::newRow("data nested 10000 deep")
        << MediaFixtures::lottie(10, 10).replace("\"v\":", "\"extra\":" + QByteArray(10000, '[') + QByteArray(10000, ']') + ",\"v\":")
        << QStringLiteral("The file's data is nested too deeply to be an animation");

    QByteArray objects = "{}";
    // One object before the loop plus MaxObjects inside it makes MaxObjects + 1.
    for (int i = 0; i < LottieDocument::MaxObjects; ++i)
        objects += ",{}";
    QTest::newRow("objects")
        << MediaFixtures::lottie(10, 10).replace("\"v\":", "\"extra\":[" + objects + "],\"v\":")
        << QStringLiteral("The animation holds more than 500000 JSON objects");
}

void TestLottieValidator::boundsTheWork()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    // Written for every row, so the row that names huge.png beside the animation finds it.
    TestFiles::write(m_dir.filePath(QStringLiteral("huge.png")), claimedPng(16000));
    const QString path = m_dir.filePath(QStringLiteral("bounded.json"));
    TestFiles::write(path, document);
    QCOMPARE(LottieValidator::validate(path), std::optional(LottieValidationError::loadFailed(reason)));
    QVERIFY(!LottieValidator::generateThumbnail(path, 20, 20));
}

void TestLottieValidator::saysWhenAFileIsTooLarge()
{
    QByteArray document = MediaFixtures::lottie(100, 100);
    // Spaces are JSON whitespace, so only the size changes, passing the limit by one byte. This
    // needs the fixture to be smaller than MaxBytes.
    document.append(QByteArray(LottieDocument::MaxBytes + 1 - document.size(), ' '));
    const QString path = m_dir.filePath(QStringLiteral("large.json"));
    TestFiles::write(path, document);
    const std::optional<LottieValidationError> error = LottieValidator::validate(path);
    QVERIFY(error);
    QCOMPARE(error->localizedDescription(), QStringLiteral("Failed to load Lottie animation: The file is larger than 64 MB"));

    // Cutting one space leaves exactly MaxBytes, which must pass, so the limit includes its own
    // value.
    QVERIFY(QFile::resize(path, LottieDocument::MaxBytes));
    QCOMPARE(LottieValidator::validate(path), std::nullopt);
}

QTEST_GUILESS_MAIN(TestLottieValidator)
#include "TestLottieValidator.moc"
