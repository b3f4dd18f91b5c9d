/*
 * Exercises CustomSkinCreator against the shared SkinManager and the real import, using tiny GIF
 * and MP4 files written once into a temporary folder. Each test starts from a reset library and
 * fills a creator through its setters. It then watches canCreate, createEnabled, isCreating,
 * isPresented and the error state, along with the skin folders on disk and the library's current
 * skin. Imports finish on later event-loop turns, so results are awaited with QTRY macros and long
 * timeouts. The library's loading state is shared, so one creator's import changes what another
 * creator may do.
 */
#include "CustomSkinCreator.h"
#include "SkinFixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The creator's decisions with the real library and importer and tiny media made here.
class TestCustomSkinCreator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void createNeedsANameAndFourFiles_data();
    void createNeedsANameAndFourFiles();
    void anotherFormatEmptiesTheFilesAndKeepsTheName();
    void formatTextsFollowThePicker();
    void wholeImportSelectsTheSkinAndCloses();
    void failedImportShowsWhyAndKeepsEverything();
    void cancelDuringAnImportIsNotUndoneByItsResult();
    void importOfAnEarlierCreatorHoldsCreate();

private:
    // The name is not checked, so a missing fixture still yields a URL, pointing at nothing.
    QUrl file(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }
    void fill(CustomSkinCreator &creator, const QString &format, const QString &name) const;
    QStringList skinFolders() const
    {
        // One entry per custom skin, since each skin lives in its own subfolder named from its id.
        return QDir(SkinFixtures::skinsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

void TestCustomSkinCreator::initTestCase()
{
    // A 60 by 40 GIF is not square, so the import has to crop it.
    QVERIFY(MediaFixtures::writeGif(m_dir.filePath("cat.gif"), 60, 40, {5, 5}));
    QVERIFY(MediaFixtures::writeMp4(m_dir.filePath("cat.mp4"), 64, 48, 3));
    // Starts with a GIF signature but holds no image data, which makes the GIF import fail with
    // the message checked in failedImportShowsWhyAndKeepsEverything.
    TestFiles::write(m_dir.filePath("broken.gif"), "GIF89a but nothing else");
    // A static setting of the import, so it applies to every import in this run and is set once
    // before any test starts one.
    CustomSkinImport::setVideoTimings(1, 2);
}

void TestCustomSkinCreator::init()
{
    SkinFixtures::resetLibrary();
}

void TestCustomSkinCreator::fill(CustomSkinCreator &creator, const QString &format, const QString &name) const
{
    // The format is set first because choosing a different format clears all four files.
    creator.setSelectedFormat(format);
    creator.setSkinName(QStringLiteral("Tabby"));
    creator.setIdleFile(file(name));
    creator.setWorkingFile(file(name));
    creator.setNeedsInputFile(file(name));
    creator.setCompletedFile(file(name));
}

void TestCustomSkinCreator::createNeedsANameAndFourFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("canCreate");
    QTest::newRow("nothing") << "" << 0 << false;
    QTest::newRow("a name only") << "Tabby" << 0 << false;
    QTest::newRow("three files") << "Tabby" << 3 << false;
    QTest::newRow("four files, no name") << "" << 4 << false;
    QTest::newRow("name and four files") << "Tabby" << 4 << true;
    QTest::newRow("spaces count as a name") << "   " << 4 << true;
}

void TestCustomSkinCreator::createNeedsANameAndFourFiles()
{
    QFETCH(QString, name);
    QFETCH(int, files);
    QFETCH(bool, canCreate);
    CustomSkinCreator creator;
    creator.setSelectedFormat(QStringLiteral("gif"));
    // The spy is attached after the format is chosen, so it counts only changes caused by the name
    // and files. Reaching a creatable state must emit exactly once, and not reaching it must emit
    // nothing.
    QSignalSpy enabled(&creator, &CustomSkinCreator::createEnabledChanged);
    creator.setSkinName(name);
    // Applied in this order, so the "three files" row leaves only the completed file empty.
    const std::function<void(const QUrl &)> setters[] = {
        [&](const QUrl &url) { creator.setIdleFile(url); }, [&](const QUrl &url) { creator.setWorkingFile(url); },
        [&](const QUrl &url) { creator.setNeedsInputFile(url); }, [&](const QUrl &url) { creator.setCompletedFile(url); }};
    for (int i = 0; i < files; ++i)
        setters[i](file("cat.gif"));
    QCOMPARE(creator.canCreate(), canCreate);
    QCOMPARE(creator.createEnabled(), canCreate);
    QCOMPARE(enabled.count(), canCreate ? 1 : 0);

    const int before = int(skinFolders().size());
    // With canCreate false, createSkin must do nothing: no new folder, no creating flag, no
    // loading in the library.
    creator.createSkin();
    // Both flags are already true when createSkin returns, before the import has finished.
    QCOMPARE(creator.isCreating(), canCreate);
    QCOMPARE(SkinManager::shared().isLoading(), canCreate);
    if (canCreate) {
        QVERIFY(!creator.createEnabled());
        QTRY_VERIFY(!creator.isPresented());
        // The name is used as typed, so the row of spaces becomes a skin named "   ".
        QCOMPARE(SkinManager::shared().currentSkin().name, name);
    }
    QCOMPARE(int(skinFolders().size()), before + (canCreate ? 1 : 0));
}

void TestCustomSkinCreator::anotherFormatEmptiesTheFilesAndKeepsTheName()
{
    CustomSkinCreator creator;
    fill(creator, "mp4", "cat.mp4");
    QVERIFY(creator.canCreate());
    QSignalSpy files(&creator, &CustomSkinCreator::filesChanged);
    // Choosing the format already selected must neither emit filesChanged nor clear anything.
    creator.setSelectedFormat("mp4");
    QCOMPARE(files.count(), 0);
    creator.setSelectedFormat("gif");
    QCOMPARE(files.count(), 1);
    QVERIFY(creator.idleFile().isEmpty() && creator.workingFile().isEmpty() && creator.needsInputFile().isEmpty()
            && creator.completedFile().isEmpty());
    QVERIFY(!creator.canCreate());
    QCOMPARE(creator.skinName(), QStringLiteral("Tabby"));
}

void TestCustomSkinCreator::formatTextsFollowThePicker()
{
    CustomSkinCreator creator;
    QCOMPARE(creator.selectedFormatText(), QStringLiteral("mp4"));
    QCOMPARE(creator.uploadHeading(), QStringLiteral("Upload Videos"));
    creator.setSelectedFormat("lottie");
    QCOMPARE(creator.uploadHeading(), QStringLiteral("Upload Animations"));
    QVERIFY(creator.formatCaption().startsWith("Lightweight vector animations. Get free animations from "));
    creator.setSelectedFormat("gif");
    // The import crops a GIF that is not square; the description must not promise an untouched copy.
    QVERIFY(creator.uploadDescription().contains(QStringLiteral("cropped to a square")));
    QVERIFY(!creator.uploadDescription().contains(QStringLiteral("without modification")));
}

void TestCustomSkinCreator::wholeImportSelectsTheSkinAndCloses()
{
    CustomSkinCreator creator;
    fill(creator, "mp4", "cat.mp4");
    QList<ImportProgress> seen;
    // The creator is the connection's context, so the lambda stops running once the creator is
    // destroyed at the end of the test.
    connect(&SkinManager::shared(), &SkinManager::importProgressChanged, &creator, [&] {
        if (const auto progress = SkinManager::shared().importProgress())
            seen.append(*progress);
    });
    creator.createSkin();
    QTRY_VERIFY_WITH_TIMEOUT(!creator.isPresented(), 30000);
    QVERIFY(!creator.isCreating());
    QVERIFY(!creator.showingError());

    QVERIFY(!seen.isEmpty());
    // Progress numbers the files from 1 to 4, and the last record reports the fourth at 100
    // percent.
    QCOMPARE(seen.first().videoIndex, 1);
    QCOMPARE(seen.last().videoIndex, 4);
    QCOMPARE(seen.last().percentage, 100);
    const Skin current = SkinManager::shared().currentSkin();
    QCOMPARE(current.name, QStringLiteral("Tabby"));
    QCOMPARE(current.type, SkinType::Custom);
    // The new skin is appended to the end of the list and also becomes the current skin.
    QCOMPARE(SkinManager::shared().availableSkins().last().id, current.id);
}

void TestCustomSkinCreator::failedImportShowsWhyAndKeepsEverything()
{
    CustomSkinCreator creator;
    fill(creator, "gif", "cat.gif");
    creator.setNeedsInputFile(file("broken.gif"));
    // The folder list and the current skin are captured so the test can show that a failed import
    // leaves both unchanged.
    const QStringList before = skinFolders();
    const Skin current = SkinManager::shared().currentSkin();
    creator.createSkin();
    QVERIFY(!creator.showingError()); // the result is handled on a later turn
    QTRY_VERIFY_WITH_TIMEOUT(creator.showingError(), 20000);
    QCOMPARE(creator.errorMessage(), QStringLiteral("Failed to load GIF: Could not create image source"));
    QVERIFY(creator.isPresented());
    QVERIFY(!creator.isCreating());
    QVERIFY(creator.createEnabled());
    QCOMPARE(creator.skinName(), QStringLiteral("Tabby"));
    QCOMPARE(creator.needsInputFile(), file("broken.gif"));
    QCOMPARE(skinFolders(), before);
    QCOMPARE(SkinManager::shared().currentSkin(), current);

    creator.dismissError();
    QVERIFY(!creator.showingError());
    QVERIFY(creator.isPresented());
}

void TestCustomSkinCreator::cancelDuringAnImportIsNotUndoneByItsResult()
{
    const Skin current = SkinManager::shared().currentSkin();
    const QStringList before = skinFolders();
    auto first = std::make_unique<CustomSkinCreator>();
    fill(*first, "mp4", "cat.mp4");
    first->createSkin();
    // The new skin's folder already exists when createSkin returns; this is what cancel has to
    // remove.
    QCOMPARE(skinFolders().size(), before.size() + 1);
    first->cancel();
    QVERIFY(!first->isPresented());
    // Cancel stops the import there and then and leaves nothing of it.
    QVERIFY(!SkinManager::shared().isLoading());
    QCOMPARE(skinFolders(), before);

    // The user opens the creator again and types while the first import winds down.
    CustomSkinCreator second;
    second.setSkinName(QStringLiteral("Half typed"));
    second.setIdleFile(file("cat.mp4"));
    // After the library is idle, the short wait lets any result still queued from the first import
    // arrive. That result must neither show an error on the first creator nor disturb the second.
    QTRY_VERIFY_WITH_TIMEOUT(!SkinManager::shared().isLoading(), 30000);
    QTest::qWait(20);
    QVERIFY(!first->showingError());
    // Destroying the first creator after its import has ended must not reach the library or the
    // folder either.
    first.reset();

    QCOMPARE(SkinManager::shared().currentSkin().id, current.id);
    QCOMPARE(skinFolders(), before);
    QVERIFY(second.isPresented());
    QCOMPARE(second.skinName(), QStringLiteral("Half typed"));
    QCOMPARE(second.idleFile(), file("cat.mp4"));
    QVERIFY(!second.showingError());
}

void TestCustomSkinCreator::importOfAnEarlierCreatorHoldsCreate()
{
    CustomSkinCreator earlier;
    fill(earlier, "gif", "cat.gif");
    earlier.createSkin();

    CustomSkinCreator fresh;
    fill(fresh, "gif", "cat.gif");
    // The fresh creator is not creating anything itself, and its inputs are complete. Create stays
    // disabled while the other creator's import holds the library, so canCreate judges only the
    // inputs.
    QVERIFY(!fresh.isCreating());
    QVERIFY(fresh.canCreate());
    QVERIFY(!fresh.createEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!earlier.isPresented(), 20000);
    // Create is enabled again once the earlier import has finished and closed its creator.
    QVERIFY(fresh.createEnabled());
    QVERIFY(fresh.isPresented());
}

QTEST_GUILESS_MAIN(TestCustomSkinCreator)
#include "TestCustomSkinCreator.moc"
