/*
 * Builds the file paths for reading and writing skin thumbnails. Reads may try the skin's folder
 * and, for bundled skins, a folder named by the skin's id in the cache. A write goes to exactly
 * one of these, and only after the name passes isWritableName.
 */
#include "ThumbnailPaths.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString metadataFileName = QStringLiteral("metadata.json");

QString bundledCacheFolder(const Skin &skin, const QString &cacheFolder)
{
    return QDir(cacheFolder).filePath(skin.idText());
}
} // namespace

QString ThumbnailPaths::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Purrview/Thumbnails");
}

QStringList ThumbnailPaths::readPaths(const Skin &skin, const QString &skinFolder, const QString &cacheFolder)
{
    if (!skin.thumbnailPath || !FileNames::isPlain(*skin.thumbnailPath))
        return {};
    QStringList paths;
    if (!skinFolder.isEmpty())
        paths.append(QDir(skinFolder).filePath(*skin.thumbnailPath));
    if (skin.type == SkinType::Bundled)
        paths.append(QDir(bundledCacheFolder(skin, cacheFolder)).filePath(*skin.thumbnailPath));
    return paths;
}

std::optional<QString> ThumbnailPaths::writePath(const Skin &skin, const QString &skinFolder, const QString &cacheFolder)
{
    if (!skin.thumbnailPath || !isWritableName(skin, *skin.thumbnailPath))
        return std::nullopt;
    // Bundled skins write only to the cache, never to their own folder; an empty folder for a
    // custom skin gives no path.
    const QString folder = skin.type == SkinType::Bundled ? bundledCacheFolder(skin, cacheFolder) : skinFolder;
    if (folder.isEmpty())
        return std::nullopt;
    return QDir(folder).filePath(*skin.thumbnailPath);
}

bool ThumbnailPaths::isWritableName(const Skin &skin, const QString &name)
{
    // The length check refuses the bare name ".png".
    if (!FileNames::isPlain(name) || !name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)
        || name.size() <= 4)
        return false;
    // The comparison ignores case, so a name that differs only in case from an animation file or
    // metadata.json is refused too.
    const QStringList reserved{skin.idleVideoPath, skin.workingVideoPath, skin.needsInputVideoPath,
                               skin.completedVideoPath, metadataFileName};
    return !reserved.contains(name, Qt::CaseInsensitive);
}
