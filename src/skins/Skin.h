#pragma once

#include "SkinMetadata.h"
#include "status/ClaudeStatus.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One skin as the library keeps it: its metadata with its id, a plain value. Its format is always
// set. Rows and pickers key it by `id`, but two values are equal only when every field is.
struct Skin : SkinMetadata
{
    Q_GADGET
    QML_VALUE_TYPE(skin)
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString type READ typeText CONSTANT)
    Q_PROPERTY(QString author READ authorText CONSTANT)
    Q_PROPERTY(QDateTime createdDate MEMBER createdDate CONSTANT)
    Q_PROPERTY(bool isPurchased MEMBER isPurchased CONSTANT)
    Q_PROPERTY(QString animationFormat READ animationFormatText CONSTANT)
    Q_PROPERTY(QString idleVideoPath MEMBER idleVideoPath CONSTANT)
    Q_PROPERTY(QString workingVideoPath MEMBER workingVideoPath CONSTANT)
    Q_PROPERTY(QString needsInputVideoPath MEMBER needsInputVideoPath CONSTANT)
    Q_PROPERTY(QString completedVideoPath MEMBER completedVideoPath CONSTANT)
    Q_PROPERTY(QString thumbnailPath READ thumbnailPathText CONSTANT)
    Q_PROPERTY(QString accentColorHex READ accentColorHexText CONSTANT)

public:
    static inline const QString defaultSkinName = QStringLiteral("Default Cat");
    static inline const QUuid defaultSkinId = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001"));

    QUuid id;

    bool operator==(const Skin &other) const = default;

    // Every field copied; a missing format is mp4.
    static Skin fromMetadata(const QUuid &id, const SkinMetadata &metadata);
    // The record of an application's own folder without a readable metadata.json.
    static Skin fromFolderWithoutMetadata(const QString &folderName, const QDateTime &now);
    // The record the library starts with, made in code and listed nowhere.
    static Skin builtInDefault(const QDateTime &now);

    // The file name, inside the skin's folder, of the animation of `status`.
    QString fileName(ClaudeStatus status) const;

    QString idText() const;
    QString typeText() const { return rawValue(type); }
    QString authorText() const { return author.value_or(QString()); }
    QString animationFormatText() const { return rawValue(animationFormat.value_or(AnimationFormat::Mp4)); }
    QString thumbnailPathText() const { return thumbnailPath.value_or(QString()); }
    QString accentColorHexText() const { return accentColorHex.value_or(QString()); }
};

Q_DECLARE_METATYPE(Skin)
