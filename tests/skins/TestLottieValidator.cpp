#include "LottieDocument.h"
#include "LottieValidator.h"
#include "MediaFixtures.h"
#include "TestFiles.h"

#include <QDir>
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
    QTemporaryDir m_dir;
};

void TestLottieValidator::validatesInOrder_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("description"); // empty: valid

    QByteArray oldVersion = MediaFixtures::lottie(100, 100);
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
    QTest::newRow("all null") << QByteArray(R"({"v":null,"fr":null,"w":null,"h":null,"layers":null})")
                              << "Failed to load Lottie animation: Lottie framework failed to parse animation";
}

void TestLottieValidator::validatesInOrder()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, description);
    const QString path = m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentDataTag()));
    TestFiles::write(path, content);

    const std::optional<LottieValidationError> error = LottieValidator::validate(path);
    QCOMPARE(error ? error->localizedDescription() : QString(), description);

    const std::optional<LottieValidationError> missing = LottieValidator::validate(m_dir.filePath("missing.json"));
    QVERIFY(missing);
    QCOMPARE(missing->localizedDescription(), QStringLiteral("Lottie file not found"));
}

void TestLottieValidator::neverHangsOnWhatIsNoFile()
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.json"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(LottieValidator::validate(fifo), std::optional(LottieValidationError::invalidJSON()));
    QVERIFY(!LottieValidator::generateThumbnail(m_dir.filePath(QStringLiteral("missing.json")), 200, 200));
}

void TestLottieValidator::keepsImagesInsideItsFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<bool>("valid");
    // A 1x1 PNG.
    const QString png = QStringLiteral("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    QTest::newRow("embedded") << QString() << png << true << true;
    QTest::newRow("beside") << QString() << QStringLiteral("cat.png") << false << true;
    QTest::newRow("folder that climbs") << QStringLiteral("../../") << QStringLiteral("secret.png") << false << false;
    QTest::newRow("absolute folder") << QStringLiteral("/etc/") << QStringLiteral("passwd") << false << false;
    QTest::newRow("subfolder") << QStringLiteral("images/") << QStringLiteral("cat.png") << false << false;
    QTest::newRow("name that climbs") << QString() << QStringLiteral("../secret.png") << false << false;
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
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.png"));
    if (!QFileInfo::exists(pipe))
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString path = m_dir.filePath(QStringLiteral("image.json"));
    TestFiles::write(path, MediaFixtures::lottieWithImage(folder, name, embedded));

    const std::optional<LottieValidationError> error = LottieValidator::validate(path);
    QCOMPARE(!error, valid);
    if (error) {
        QCOMPARE(error->kind(), LottieValidationError::Kind::LoadFailed);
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
    assetsTwice.insert(assetsTwice.lastIndexOf('}'), R"(,"assets":[])");
    QByteArray escapedTwice = MediaFixtures::lottieWithImage(QStringLiteral("../"), QStringLiteral("outside.png"));
    escapedTwice.insert(escapedTwice.lastIndexOf('}'), R"(,"\u0061ssets":[])");
    QByteArray nestedTwice = MediaFixtures::lottieShape(100, 100);
    nestedTwice.replace(R"({"ty":"fl",)", R"({"ty":"fl","ty":"st",)");
    QTest::newRow("top level") << assetsTwice;
    QTest::newRow("spelled with an escape") << escapedTwice;
    QTest::newRow("inside a shape") << nestedTwice;
}

void TestLottieValidator::refusesRepeatedKeys()
{
    QFETCH(QByteArray, document);
    QDir(m_dir.path()).mkpath(QStringLiteral("skin"));
    const QString pipe = m_dir.filePath(QStringLiteral("outside.png"));
    if (!QFileInfo::exists(pipe))
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString path = m_dir.filePath(QStringLiteral("skin/twice.json"));
    TestFiles::write(path, document);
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
    for (const QPoint point : {QPoint(1, 1), QPoint(20, 20), QPoint(38, 38)})
        QCOMPARE(thumbnail->pixelColor(point), QColor(Qt::blue));
}

void TestLottieValidator::boundsTheWork_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");

    const QByteArray small = MediaFixtures::lottie(10, 10);
    const qsizetype first = small.indexOf('[');
    const QByteArray layer = small.mid(first + 1, small.lastIndexOf(']') - first - 1);
    QByteArray layers = "[" + layer;
    for (int i = 0; i < LottieDocument::MaxLayers; ++i)
        layers += ',' + layer;
    QByteArray manyLayers = MediaFixtures::lottie(10, 10);
    manyLayers.replace("\"layers\":[", "\"layers\":" + layers + ",");
    QTest::newRow("layers") << manyLayers << QStringLiteral("The animation has more than 1000 layers");

    QTest::newRow("frames times size")
        << MediaFixtures::lottie(1024, 1024).replace("\"op\":30", "\"op\":1801")
        << QStringLiteral("The animation's frames times its size exceed 1800 frames of 1024 x 1024");

    QByteArray objects = "{}";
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
    const QString path = m_dir.filePath(QStringLiteral("bounded.json"));
    TestFiles::write(path, document);
    QCOMPARE(LottieValidator::validate(path), std::optional(LottieValidationError::loadFailed(reason)));
    QVERIFY(!LottieValidator::generateThumbnail(path, 20, 20));
}

void TestLottieValidator::saysWhenAFileIsTooLarge()
{
    QByteArray document = MediaFixtures::lottie(100, 100);
    document.append(QByteArray(LottieDocument::MaxBytes + 1 - document.size(), ' '));
    const QString path = m_dir.filePath(QStringLiteral("large.json"));
    TestFiles::write(path, document);
    const std::optional<LottieValidationError> error = LottieValidator::validate(path);
    QVERIFY(error);
    QCOMPARE(error->localizedDescription(), QStringLiteral("Failed to load Lottie animation: The file is larger than 64 MB"));

    QVERIFY(QFile::resize(path, LottieDocument::MaxBytes));
    QCOMPARE(LottieValidator::validate(path), std::nullopt);
}

QTEST_GUILESS_MAIN(TestLottieValidator)
#include "TestLottieValidator.moc"
