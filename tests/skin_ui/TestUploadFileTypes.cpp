/*
 * Checks UploadFileTypes, which answers per format name whether dropped URLs can be used and with
 * what refusal text, gives the open dialog's filters and wording, and picks the folder the dialog
 * first opens in. The files named in the table are never created; only folders are made on disk,
 * so file drops are judged from their URLs.
 */
#include "UploadFileTypes.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestUploadFileTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropsAreCheckedAgainstTheFormatsList_data();
    void dropsAreCheckedAgainstTheFormatsList();
    void dialogFiltersNameTheSameExtensions();
    void dialogsFirstOpenInTheUsersVideosOrPictures();
};

void TestUploadFileTypes::dropsAreCheckedAgainstTheFormatsList_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("urls"); // names in a temporary folder, or whole URLs with "://"
    QTest::addColumn<QString>("refusal");  // empty: taken

    // One message covers every video refusal, whatever extension was dropped.
    const QString onlyVideos = QStringLiteral("Only MP4, MOV or M4V files can be used here.");
    QTest::newRow("mp4") << "mp4" << QStringList{"cat.mp4"} << "";
    QTest::newRow("MOV in capitals") << "mp4" << QStringList{"CAT.MOV"} << "";
    QTest::newRow("m4v") << "mp4" << QStringList{"cat.m4v"} << "";
    QTest::newRow("json on a video tile") << "mp4" << QStringList{"cat.json"} << onlyVideos;
    QTest::newRow("no extension") << "mp4" << QStringList{"cat"} << onlyVideos;
    // Only the first dropped URL is judged: a bad first entry refuses the drop, and a good first
    // entry takes it whatever follows.
    QTest::newRow("first wrong, second fits") << "mp4" << QStringList{"cat.gif", "cat.mp4"} << onlyVideos;
    QTest::newRow("first of two fitting") << "mp4" << QStringList{"cat.mp4", "dog.gif"} << "";
    QTest::newRow("lottie") << "lottie" << QStringList{"cat.JSON"} << "";
    QTest::newRow("mp4 on a lottie tile") << "lottie" << QStringList{"cat.mp4"}
                                          << "Only JSON files can be used here.";
    QTest::newRow("gif") << "gif" << QStringList{"cat.gif"} << "";
    // The trailing slash makes the test create a real folder named folder.mp4, which is refused
    // even though its name fits.
    QTest::newRow("a folder named like a video") << "mp4" << QStringList{"folder.mp4/"}
                                                 << "A folder cannot be used. Choose one MP4 file.";
    QTest::newRow("remote") << "gif" << QStringList{"https://example.com/cat.gif"}
                            << "Only files on this computer can be used.";
    // An empty drop has its own message.
    QTest::newRow("nothing") << "gif" << QStringList() << "Nothing to use was dropped.";
}

void TestUploadFileTypes::dropsAreCheckedAgainstTheFormatsList()
{
    QFETCH(QString, format);
    QFETCH(QStringList, urls);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QList<QUrl> dropped;
    for (const QString &name : std::as_const(urls)) {
        // Full URLs go in unchanged; other names become local file URLs inside the temporary
        // folder.
        if (name.contains(QStringLiteral("://"))) {
            dropped.append(QUrl(name));
            continue;
        }
        if (name.endsWith(QLatin1Char('/')))
            QDir(dir.path()).mkdir(name.chopped(1));
        dropped.append(QUrl::fromLocalFile(dir.filePath(name)));
    }
    // create is called with two null pointers, and the unique_ptr owns the result.
    std::unique_ptr<UploadFileTypes> types(UploadFileTypes::create(nullptr, nullptr));
    QCOMPARE(types->refusal(format, dropped), refusal);
}

void TestUploadFileTypes::dialogFiltersNameTheSameExtensions()
{
    std::unique_ptr<UploadFileTypes> types(UploadFileTypes::create(nullptr, nullptr));
    // Each extension is listed in both lower and upper case, in line with the case-insensitive
    // drop check.
    QCOMPARE(types->nameFilters("mp4"), QStringList{"Videos (*.mp4 *.MP4 *.mov *.MOV *.m4v *.M4V)"});
    QCOMPARE(types->nameFilters("lottie"), QStringList{"Lottie JSON files (*.json *.JSON)"});
    QCOMPARE(types->nameFilters("gif"), QStringList{"GIF files (*.gif *.GIF)"});
    QCOMPARE(types->filterLabel("mp4"), QStringLiteral("Videos (MP4, MOV or M4V)"));
    QCOMPARE(types->filterLabel("lottie"), QStringLiteral("Lottie JSON files (JSON)"));
    // The prefix ends in "for " so that the state name can follow it directly.
    QCOMPARE(types->messagePrefix("mp4") + "Idle State", QStringLiteral("Select a video file for Idle State"));
    QCOMPARE(types->fileKind("gif"), QStringLiteral("GIF file"));
}

void TestUploadFileTypes::dialogsFirstOpenInTheUsersVideosOrPictures()
{
    std::unique_ptr<UploadFileTypes> types(UploadFileTypes::create(nullptr, nullptr));
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The folders deleted below must lie under the home folder.
    QVERIFY(videos.startsWith(QDir::homePath()) && pictures.startsWith(QDir::homePath()));
    // Folders that are not there yet: the home folder.
    QDir(videos).removeRecursively();
    QDir(pictures).removeRecursively();
    // When the standard folders are missing, both formats fall back to the home folder.
    QCOMPARE(types->firstFolder("mp4"), QUrl::fromLocalFile(QDir::homePath()));
    QCOMPARE(types->firstFolder("gif"), QUrl::fromLocalFile(QDir::homePath()));

    QVERIFY(QDir().mkpath(videos) && QDir().mkpath(pictures));
    // Once the folders exist, videos open in Movies, and the GIF and Lottie formats open in
    // Pictures.
    QCOMPARE(types->firstFolder("mp4"), QUrl::fromLocalFile(videos));
    QCOMPARE(types->firstFolder("gif"), QUrl::fromLocalFile(pictures));
    QCOMPARE(types->firstFolder("lottie"), QUrl::fromLocalFile(pictures));
}

QTEST_GUILESS_MAIN(TestUploadFileTypes)
#include "TestUploadFileTypes.moc"
