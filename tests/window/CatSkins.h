#pragma once

// Skins made at test time for the cat views: a folder with metadata.json and the four state files
// of one format, under the application's own skins or the user's custom ones.

#include "MediaFixtures.h"
#include "SkinMenuSource.h"
#include "platform/ResourceLocator.h"
#include "skins/SkinFolder.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

namespace CatSkins {

inline QString resourcesDirectory()
{
    return QDir::homePath() + QStringLiteral("/resources");
}

inline QString customDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Purrview/Skins");
}

// Points the skin library at an empty set of skins of its own; call before it is made. The cat
// views' popovers get the skin gallery's menu, as the application gives it to them.
inline void reset()
{
    SkinMenuSource::shared().setSource(QUrl(QStringLiteral("qrc:/Purrview/SkinUi/SkinSelectorPopover.qml")));
    QDir(resourcesDirectory()).removeRecursively();
    QDir(customDirectory()).removeRecursively();
    QDir().mkpath(resourcesDirectory() + QStringLiteral("/Skins"));
    ResourceLocator::setResourcesDirectoryOverride(resourcesDirectory());
}

// Writes a skin of `type` ("bundled", "custom", "paid") and `format` ("mp4", "lottie", "gif");
// gives its id. Its state files are "<raw status>.<extension>".
inline QUuid write(const QString &name, const QString &type = QStringLiteral("bundled"),
                   const QString &format = QStringLiteral("gif"), QUuid id = QUuid::createUuid())
{
    const QString root = type == QStringLiteral("custom") ? customDirectory() : resourcesDirectory() + "/Skins";
    const QString folder = root + "/" + SkinFolder::idText(id);
    QDir().mkpath(folder);
    const QString extension = format == QStringLiteral("lottie") ? QStringLiteral("json") : format;
    QJsonObject metadata{{"name", name},           {"createdDate", "2025-01-02T03:04:05Z"},
                         {"type", type},           {"isPurchased", false},
                         {"animationFormat", format}};
    for (const char *state : {"idle", "working", "needs_input", "completed"}) {
        const QString file = QStringLiteral("%1.%2").arg(QLatin1String(state), extension);
        const QString key = QString::fromLatin1(state).replace("needs_input", "needsInput") + "VideoPath";
        metadata.insert(key, file);
        const QString path = folder + "/" + file;
        if (format == QStringLiteral("gif"))
            MediaFixtures::writeGif(path, 40, 40, {10, 10});
        else if (format == QStringLiteral("lottie"))
            TestFiles::write(path, MediaFixtures::lottie(40, 40));
        else
            MediaFixtures::writeMp4(path, 64, 64, 6);
    }
    TestFiles::write(folder + "/metadata.json", QJsonDocument(metadata).toJson());
    return id;
}

} // namespace CatSkins
