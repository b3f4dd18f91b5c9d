#include "ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &resourcesOverride()
{
    static QString path;
    return path;
}

bool isInside(const QString &path, const QString &folder)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    return cleanPath == cleanFolder || cleanPath.startsWith(cleanFolder + QLatin1Char('/'));
}
} // namespace

QString ResourceLocator::resourcesDirectory()
{
    if (!resourcesOverride().isEmpty())
        return resourcesOverride();

    const QString executableDirectory = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(executableDirectory + QStringLiteral("/../share/purrview"));
    if (QFileInfo(installed).isDir())
        return installed;

    // A build-folder executable uses the files of the tree it was built from.
    const QString sourceResources = QStringLiteral(PURRVIEW_SOURCE_DIR "/resources");
    if (isInside(executableDirectory, QStringLiteral(PURRVIEW_BINARY_DIR)) && QFileInfo(sourceResources).isDir())
        return sourceResources;
    return {};
}

void ResourceLocator::setResourcesDirectoryOverride(const QString &path)
{
    resourcesOverride() = path;
}
