/*
 * Returns the first folder found among the test override, the installed folder relative to the
 * executable, and, in developer builds, the source tree's resources when the executable lies
 * inside the build folder.
 */
#include "ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// A function-local static is built on first use, so the override exists before any static
// initialiser asks for it.
QString &resourcesOverride()
{
    static QString path;
    return path;
}

#ifdef PURRVIEW_SOURCE_DIR
bool isInside(const QString &path, const QString &folder)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    // The added slash keeps "/src/build2" from counting as inside "/src/build".
    return cleanPath == cleanFolder || cleanPath.startsWith(cleanFolder + QLatin1Char('/'));
}
#endif
} // namespace

QString ResourceLocator::resourcesDirectory()
{
    if (!resourcesOverride().isEmpty())
        return resourcesOverride();

    const QString executableDirectory = QCoreApplication::applicationDirPath();
    // cleanPath folds the relative part in: /usr/bin with ../share/purrview gives
    // /usr/share/purrview.
    const QString installed = QDir::cleanPath(executableDirectory + QStringLiteral("/" PURRVIEW_RESOURCES_FROM_BINARY));
    if (QFileInfo(installed).isDir())
        return installed;

#ifdef PURRVIEW_SOURCE_DIR
    // A build-folder executable of a developer build uses the files of the tree it was built from.
    const QString sourceResources = QStringLiteral(PURRVIEW_SOURCE_DIR "/resources");
    if (isInside(executableDirectory, QStringLiteral(PURRVIEW_BINARY_DIR)) && QFileInfo(sourceResources).isDir())
        return sourceResources;
#endif
    // An empty text tells callers there is no resources folder.
    return {};
}

void ResourceLocator::setResourcesDirectoryOverride(const QString &path)
{
    resourcesOverride() = path;
}
