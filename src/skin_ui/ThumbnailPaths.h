#pragma once

#include "skins/Skin.h"

#include <QString>
#include <QStringList>

#include <optional>

// Where a cell looks for a skin's stored thumbnail and where it keeps a first frame it made.
// The name comes from metadata.json, which anyone can write: a made frame never replaces an
// animation file or the metadata, and never lands outside the skin's folder.
class ThumbnailPaths
{
public:
    // The user's folder for thumbnails of the application's own skins, which are installed
    // read-only: <cache>/Purrview/Thumbnails.
    static QString cacheFolder();

    // The files to try, in order: the skin's thumbnailPath inside its folder and, for a bundled
    // skin, the copy in the cache folder. Empty when the skin names no plain file.
    static QStringList readPaths(const Skin &skin, const QString &skinFolder, const QString &cacheFolder);

    // Where a made first frame is written: a plain "*.png" name that is none of the skin's
    // animation files nor metadata.json, in the skin's folder (custom skins) or in the cache
    // folder under the skin's id (bundled skins). None when the frame is only shown.
    static std::optional<QString> writePath(const Skin &skin, const QString &skinFolder, const QString &cacheFolder);

private:
    static bool isWritableName(const Skin &skin, const QString &name);
};
