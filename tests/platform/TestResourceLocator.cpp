/*
 * Checks where ResourceLocator finds its resources: from the build folder it is the source tree's
 * resources folder, read from PURRVIEW_SOURCE_DIR, and a set override replaces it until it is
 * cleared.
 */
#include "ResourceLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestResourceLocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildFolderUsesTheSourceTree();
    void overrideWins();
};

void TestResourceLocator::buildFolderUsesTheSourceTree()
{
    // This test runs from the build folder, with no installed data beside it.
    const QString sourceResources = qEnvironmentVariable("PURRVIEW_SOURCE_DIR") + "/resources";
    // If the source tree has no resources folder, an empty path is expected.
    const QString expected = QFileInfo(sourceResources).isDir() ? sourceResources : QString();
    QCOMPARE(QDir::cleanPath(ResourceLocator::resourcesDirectory()), QDir::cleanPath(expected));
}

void TestResourceLocator::overrideWins()
{
    ResourceLocator::setResourcesDirectoryOverride("/elsewhere/share/purrview");
    QCOMPARE(ResourceLocator::resourcesDirectory(), "/elsewhere/share/purrview");
    // An empty string clears the override, so the next answer comes from the search again.
    ResourceLocator::setResourcesDirectoryOverride(QString());
    QVERIFY(ResourceLocator::resourcesDirectory() != "/elsewhere/share/purrview");
}

QTEST_GUILESS_MAIN(TestResourceLocator)
#include "TestResourceLocator.moc"
