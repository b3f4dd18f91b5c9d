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
    void checksWhatTheLoaderReads();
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

void TestLottieValidator::checksWhatTheLoaderReads()
{
    // A key given twice: the JSON reader keeps the last "assets", rlottie would read the first,
    // which leads out of the folder into a FIFO. rlottie must get the document as checked.
    QDir(m_dir.path()).mkpath(QStringLiteral("skin"));
    const QString pipe = m_dir.filePath(QStringLiteral("outside.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QByteArray document = MediaFixtures::lottieWithImage(QStringLiteral("../"), QStringLiteral("outside.png"));
    document.insert(document.lastIndexOf('}'), R"(,"assets":[])");
    const QString path = m_dir.filePath(QStringLiteral("skin/twice.json"));
    TestFiles::write(path, document);
    QCOMPARE(LottieValidator::validate(path), std::nullopt);
    QVERIFY(LottieValidator::generateThumbnail(path, 20, 20));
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
