#include "LottieValidator.h"
#include "MediaFixtures.h"
#include "TestFiles.h"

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

QTEST_GUILESS_MAIN(TestLottieValidator)
#include "TestLottieValidator.moc"
