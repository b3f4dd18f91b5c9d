/*
 * Builds custom skins on disk in the layout the library reads, and resets the shared library
 * between tests. write makes a folder named from a fresh id under skinsFolder and fills it with
 * one media file per state plus metadata.json. Tests then call SkinManager::resetShared so the
 * library rescans that folder. resetLibrary empties the folder first, so each test starts with no
 * custom skins.
 */
#pragma once

// Custom skins written straight into the library's folder, as an earlier import left them, and
// the library reloaded around them.

#include "../skins/MediaFixtures.h"
#include "SkinFolder.h"
#include "SkinManager.h"
#include "SkinMetadata.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUuid>

namespace SkinFixtures {

inline QString skinsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Purrview/Skins");
}

// The defaults describe an MP4 skin named Tabby whose metadata names thumbnail.png. The picture is
// written only when writeThumbnail is set, and tests override single fields with designated
// initialisers.
struct CustomSkin {
    QString name = QStringLiteral("Tabby");
    AnimationFormat format = AnimationFormat::Mp4;
    std::optional<QString> thumbnailPath = QStringLiteral("thumbnail.png");
    bool writeThumbnail = false;
    SkinType type = SkinType::Custom;
    QSize videoSize = QSize(64, 48);
};

// The skin's folder with its four state files and metadata.json; gives the skin's id.
inline QUuid write(const CustomSkin &skin)
{
    // A new random id on every call, so writing the same name twice gives two separate skins.
    const QUuid id = QUuid::createUuid();
    const QDir folder(QDir(skinsFolder()).filePath(SkinFolder::idText(id)));
    QDir().mkpath(folder.path());
    const QString extension = fileExtension(skin.format);
    const QStringList states{QStringLiteral("idle"), QStringLiteral("working"), QStringLiteral("needs_input"),
                             QStringLiteral("completed")};
    for (const QString &state : states) {
        const QString path = folder.filePath(state + QLatin1Char('.') + extension);
        // Only the MP4 case uses videoSize; the GIF and Lottie files always have the fixed sizes
        // below.
        switch (skin.format) {
        case AnimationFormat::Mp4:
            MediaFixtures::writeMp4(path, skin.videoSize.width(), skin.videoSize.height(), 2);
            break;
        case AnimationFormat::Gif:
            MediaFixtures::writeGif(path, 40, 40, {5, 5});
            break;
        case AnimationFormat::Lottie:
            TestFiles::write(path, MediaFixtures::lottie(60, 60));
            break;
        }
    }
    // With writeThumbnail false the metadata below still names the thumbnail path, but no file is
    // written for it.
    if (skin.writeThumbnail && skin.thumbnailPath) {
        QImage thumbnail(30, 20, QImage::Format_RGB32);
        thumbnail.fill(Qt::green);
        thumbnail.save(folder.filePath(*skin.thumbnailPath), "PNG");
    }
    SkinMetadata metadata;
    metadata.name = skin.name;
    // A fixed creation time keeps the metadata the same from one run to the next.
    metadata.createdDate = QDateTime::fromSecsSinceEpoch(1800000000, QTimeZone::utc());
    metadata.type = skin.type;
    metadata.animationFormat = skin.format;
    metadata.idleVideoPath = QStringLiteral("idle.") + extension;
    metadata.workingVideoPath = QStringLiteral("working.") + extension;
    metadata.needsInputVideoPath = QStringLiteral("needs_input.") + extension;
    metadata.completedVideoPath = QStringLiteral("completed.") + extension;
    metadata.thumbnailPath = skin.thumbnailPath;
    TestFiles::write(folder.filePath(QStringLiteral("metadata.json")), metadata.toJson());
    return id;
}

// Removes every custom skin folder and reloads the library with nothing stored or reported.
inline void resetLibrary()
{
    // The folder is removed before the reload, so resetShared finds no custom skins.
    QDir(skinsFolder()).removeRecursively();
    SkinManager::setServices({});
    SkinManager::resetShared();
}

} // namespace SkinFixtures
