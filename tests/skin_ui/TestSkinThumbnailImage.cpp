/*
 * Each test writes a skin with SkinFixtures, points a SkinThumbnailImage at it, calls load() and
 * then waits with QTRY for hasImage(), because the picture arrives asynchronously. File checks
 * afterwards show where a made frame was written, or that nothing was. init() empties the library
 * and the thumbnail cache before every test, so no frame carries over from one test to the next.
 */
#include "SkinFixtures.h"
#include "SkinThumbnailImage.h"
#include "StdoutCapture.h"
#include "ThumbnailPaths.h"

#include <QTest>
#include <QThreadPool>

// The cell's picture with the real library: stored thumbnails, first frames made on the thread
// pool and written back under the rules of ThumbnailPaths.
class TestSkinThumbnailImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void storedThumbnailIsShown();
    void firstFrameIsMadeAndWrittenBack();
    void firstFrameWithoutThumbnailPathIsOnlyShown();
    void hostileThumbnailNamesAreNeverWritten_data();
    void hostileThumbnailNamesAreNeverWritten();
    void nonVideoSkinKeepsThePlaceholder();
    void bundledSkinKeepsItsFrameInTheCache();
    void frameForADestroyedCellIsStoredWithoutCrashing();
    void portraitPhoneVideoComesOutUpright();

private:
    // Both helpers dereference getSkin's result, so the id must be in the shared library.
    Skin skin(const QUuid &id) const { return *SkinManager::shared().getSkin(id); }
    QString folder(const QUuid &id) const { return SkinManager::shared().skinDirectory(skin(id)); }
};

void TestSkinThumbnailImage::init()
{
    // Runs before each test slot and clears both places a frame may be kept.
    SkinFixtures::resetLibrary();
    QDir(ThumbnailPaths::cacheFolder()).removeRecursively();
}

void TestSkinThumbnailImage::storedThumbnailIsShown()
{
    const QUuid id = SkinFixtures::write({.writeThumbnail = true});
    SkinThumbnailImage picture;
    picture.setSkin(skin(id));
    picture.load();
    QTRY_VERIFY(picture.hasImage());
    // 30 x 20 differs from the 64 x 48 frame made from the fixture's video in the next test, so
    // this size shows the stored file was read.
    QCOMPARE(picture.image().size(), QSize(30, 20));
}

void TestSkinThumbnailImage::firstFrameIsMadeAndWrittenBack()
{
    const QUuid id = SkinFixtures::write({});
    const QString thumbnail = QDir(folder(id)).filePath(QStringLiteral("thumbnail.png"));
    SkinThumbnailImage picture;
    picture.setSkin(skin(id));
    picture.load();
    QTRY_VERIFY(picture.hasImage());
    // With no stored file, the frame is taken from the video at 64 x 48, and a file of the same
    // size is written to thumbnail.png.
    QCOMPARE(picture.image().size(), QSize(64, 48));
    QTRY_VERIFY(QFileInfo::exists(thumbnail));
    QCOMPARE(QImage(thumbnail).size(), QSize(64, 48));

    // The next appearance reads the file.
    SkinThumbnailImage again;
    again.setSkin(skin(id));
    again.load();
    QTRY_VERIFY(again.hasImage());
}

void TestSkinThumbnailImage::firstFrameWithoutThumbnailPathIsOnlyShown()
{
    const QUuid id = SkinFixtures::write({.thumbnailPath = std::nullopt});
    const QStringList before = QDir(folder(id)).entryList(QDir::Files);
    SkinThumbnailImage picture;
    picture.setSkin(skin(id));
    picture.load();
    QTRY_VERIFY(picture.hasImage());
    // The write happens in the background, so a short wait gives it time before the folder listing
    // is compared with the one taken before loading.
    QTest::qWait(50);
    QCOMPARE(QDir(folder(id)).entryList(QDir::Files), before);
}

void TestSkinThumbnailImage::hostileThumbnailNamesAreNeverWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("an animation file") << "idle.mp4";
    QTest::newRow("the metadata") << "metadata.json";
}

void TestSkinThumbnailImage::hostileThumbnailNamesAreNeverWritten()
{
    QFETCH(QString, name);
    // The thumbnail path names a file the skin already has. Its bytes are read first and must be
    // unchanged after a frame is shown.
    const QUuid id = SkinFixtures::write({.thumbnailPath = name});
    const QString target = QDir(folder(id)).filePath(name);
    QFile original(target);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray content = original.readAll();
    original.close();

    SkinThumbnailImage picture;
    picture.setSkin(skin(id));
    picture.load();
    QTRY_VERIFY(picture.hasImage());
    QTest::qWait(50);
    QFile after(target);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), content);
}

void TestSkinThumbnailImage::nonVideoSkinKeepsThePlaceholder()
{
    const QUuid id = SkinFixtures::write({.format = AnimationFormat::Gif});
    StdoutCapture console;
    SkinThumbnailImage picture;
    picture.setSkin(skin(id));
    picture.load();
    // A GIF skin yields no frame: the failure is printed to stdout, no image is set and no
    // thumbnail.png appears.
    QTRY_VERIFY(console.lines().join(QLatin1Char('\n')).contains(QStringLiteral("❌ Failed to generate thumbnail: ")));
    QVERIFY(!picture.hasImage());
    QVERIFY(!QFileInfo::exists(QDir(folder(id)).filePath(QStringLiteral("thumbnail.png"))));
}

void TestSkinThumbnailImage::bundledSkinKeepsItsFrameInTheCache()
{
    // "Default Cat" as shipped, but naming a thumbnail that is not there.
    Skin bundled = skin(Skin::defaultSkinId);
    bundled.thumbnailPath = QStringLiteral("missing.png");
    const QString shipped = QDir(folder(Skin::defaultSkinId)).filePath(QStringLiteral("missing.png"));
    // The cache copy lives at cache folder / id text / file name, the layout
    // ThumbnailPaths::writePath gives bundled skins.
    const QString cached = QDir(ThumbnailPaths::cacheFolder()).filePath(bundled.idText() + QStringLiteral("/missing.png"));

    SkinThumbnailImage picture;
    picture.setSkin(bundled);
    picture.load();
    QTRY_VERIFY(picture.hasImage());
    QTRY_VERIFY(QFileInfo::exists(cached));
    // The shipped skin's folder is left untouched.
    QVERIFY(!QFileInfo::exists(shipped));

    SkinThumbnailImage again;
    again.setSkin(bundled);
    again.load();
    QTRY_VERIFY(again.hasImage());
}

void TestSkinThumbnailImage::frameForADestroyedCellIsStoredWithoutCrashing()
{
    const QUuid id = SkinFixtures::write({});
    const QString thumbnail = QDir(folder(id)).filePath(QStringLiteral("thumbnail.png"));
    {
        SkinThumbnailImage picture;
        picture.setSkin(skin(id));
        // Three loads in a row, then the picture is destroyed while its frames may still be in
        // progress.
        for (int i = 0; i < 3; ++i)
            picture.load();
    }
    // The frame is still written after its cell is gone. Waiting for the pool and then the event
    // loop lets any late result arrive while the test still runs.
    QTRY_VERIFY(QFileInfo::exists(thumbnail));
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
}

void TestSkinThumbnailImage::portraitPhoneVideoComesOutUpright()
{
    // A phone video: stored 1920x1080 with a quarter turn, shown 1080x1920.
    const QUuid id = SkinFixtures::write({.thumbnailPath = std::nullopt, .videoSize = QSize(1920, 1080)});
    const QString idle = QDir(folder(id)).filePath(QStringLiteral("idle.mp4"));
    // Replaces the fixture's idle.mp4 with a 1920 x 1080 video whose last argument is the quarter
    // turn.
    QVERIFY(MediaFixtures::writeMp4(idle, 1920, 1080, 2, 90));
    SkinThumbnailImage picture;
    picture.setSkin(skin(id));
    picture.load();
    // A full-size video takes longer to decode, hence the 20-second wait.
    QTRY_VERIFY_WITH_TIMEOUT(picture.hasImage(), 20000);
    // Width and height come out swapped from the stored size, so the rotation was applied.
    QCOMPARE(picture.image().size(), QSize(1080, 1920));
}

QTEST_MAIN(TestSkinThumbnailImage)
#include "TestSkinThumbnailImage.moc"
