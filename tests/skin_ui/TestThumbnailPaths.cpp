/*
 * Checks ThumbnailPaths as plain path logic; no file is touched. writePath decides where a made
 * first frame may be stored and returns nothing for any name that could overwrite the skin's own
 * files or leave its folder. readPaths lists the places a stored thumbnail is looked for.
 */
#include "ThumbnailPaths.h"

#include <QTest>

class TestThumbnailPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writePathKeepsFramesInsideTheSkinsOwnPlace_data();
    void writePathKeepsFramesInsideTheSkinsOwnPlace();
    void readPathsLookInTheFolderAndTheCache();
};

namespace {
// A skin with a fixed id and all four state videos named, so the write rules can be checked
// against those names.
Skin skinOfType(SkinType type, const std::optional<QString> &thumbnailPath)
{
    Skin skin;
    skin.id = QUuid::fromString(QStringLiteral("{6f1c2d3e-0000-4000-8000-000000000042}"));
    skin.type = type;
    skin.idleVideoPath = QStringLiteral("idle.mp4");
    skin.workingVideoPath = QStringLiteral("working.mp4");
    skin.needsInputVideoPath = QStringLiteral("needs_input.mp4");
    skin.completedVideoPath = QStringLiteral("completed.mp4");
    skin.thumbnailPath = thumbnailPath;
    return skin;
}
} // namespace

// Accepted: a plain PNG name with the extension in any case, inside the folder; for a custom skin,
// thumbnail.png under /skins/mine gives /skins/mine/thumbnail.png. Refused: no path, a state video
// or metadata.json, a path that leaves the folder or is absolute, a non-PNG, or a bare extension.
void TestThumbnailPaths::writePathKeepsFramesInsideTheSkinsOwnPlace_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("thumbnailPath"); // empty: none
    QTest::addColumn<QString>("expected");      // empty: nothing is written

    const int custom = int(SkinType::Custom);
    const int bundled = int(SkinType::Bundled);
    // The cache subfolder is the id in upper case without braces, though the skin's id is built
    // from a lower-case braced string.
    const QString id = QStringLiteral("6F1C2D3E-0000-4000-8000-000000000042");
    QTest::newRow("custom skin") << custom << "thumbnail.png" << "/skins/mine/thumbnail.png";
    QTest::newRow("upper-case extension") << custom << "Cover.PNG" << "/skins/mine/Cover.PNG";
    // Bundled skins are written to the cache, never beside their shipped files.
    QTest::newRow("bundled skin goes to the cache") << bundled << "thumbnail.png"
                                                    << "/cache/" + id + "/thumbnail.png";
    QTest::newRow("no thumbnail path") << custom << "" << "";
    QTest::newRow("an animation file") << custom << "idle.mp4" << "";
    QTest::newRow("metadata.json") << custom << "metadata.json" << "";
    QTest::newRow("climbs out") << custom << "../x.png" << "";
    QTest::newRow("absolute") << custom << "/tmp/x.png" << "";
    QTest::newRow("parent folder") << custom << ".." << "";
    QTest::newRow("not a png") << custom << "thumbnail.jpg" << "";
    QTest::newRow("only the extension") << custom << ".png" << "";
}

void TestThumbnailPaths::writePathKeepsFramesInsideTheSkinsOwnPlace()
{
    QFETCH(int, type);
    QFETCH(QString, thumbnailPath);
    QFETCH(QString, expected);
    Skin skin = skinOfType(SkinType(type), thumbnailPath.isEmpty() ? std::nullopt : std::optional(thumbnailPath));
    const auto path = ThumbnailPaths::writePath(skin, QStringLiteral("/skins/mine"), QStringLiteral("/cache"));
    QCOMPARE(path.value_or(QString()), expected);

    // A state file named like a PNG is never overwritten either.
    skin.workingVideoPath = thumbnailPath;
    if (!thumbnailPath.isEmpty())
        QVERIFY(!ThumbnailPaths::writePath(skin, QStringLiteral("/skins/mine"), QStringLiteral("/cache")));
}

void TestThumbnailPaths::readPathsLookInTheFolderAndTheCache()
{
    const QString id = QStringLiteral("6F1C2D3E-0000-4000-8000-000000000042");
    // A bundled skin is looked for first in its own folder, then in its cache folder.
    QCOMPARE(ThumbnailPaths::readPaths(skinOfType(SkinType::Bundled, QStringLiteral("thumbnail.png")), "/app", "/cache"),
             (QStringList{"/app/thumbnail.png", "/cache/" + id + "/thumbnail.png"}));
    QCOMPARE(ThumbnailPaths::readPaths(skinOfType(SkinType::Custom, QStringLiteral("thumbnail.png")), "/skins/mine", "/cache"),
             QStringList{"/skins/mine/thumbnail.png"});
    // A path climbing out of the folder gives no place to look, and so does having no thumbnail
    // path.
    QCOMPARE(ThumbnailPaths::readPaths(skinOfType(SkinType::Custom, QStringLiteral("../../etc/x.png")), "/skins/mine", "/cache"),
             QStringList());
    QCOMPARE(ThumbnailPaths::readPaths(skinOfType(SkinType::Custom, std::nullopt), "/skins/mine", "/cache"), QStringList());
    // The cache lies under XDG_CACHE_HOME, so the test environment decides where frames go.
    QVERIFY(ThumbnailPaths::cacheFolder().startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
}

QTEST_GUILESS_MAIN(TestThumbnailPaths)
#include "TestThumbnailPaths.moc"
