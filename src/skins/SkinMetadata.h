#pragma once

#include "AnimationFormat.h"
#include "SkinType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The content of a skin folder's metadata.json: a skin's fields without its id, which is the
// folder's name.
struct SkinMetadata
{
    QString name;
    std::optional<QString> author;
    QDateTime createdDate;
    SkinType type = SkinType::Bundled;
    bool isPurchased = false;
    std::optional<AnimationFormat> animationFormat;
    QString idleVideoPath;
    QString workingVideoPath;
    QString needsInputVideoPath;
    QString completedVideoPath;
    std::optional<QString> thumbnailPath;
    std::optional<QString> accentColorHex;

    bool operator==(const SkinMetadata &other) const = default;

    // Compact JSON; optional keys only when set; the date in UTC to the second with "Z".
    QByteArray toJson() const;

    // Strict reading: unknown keys are ignored and null reads as absent for optional keys, but a
    // missing required key, a wrong JSON type, an unknown raw value, a date that is not an internet
    // date-time to the second, or a file name that would leave the skin's folder makes the whole
    // file unreadable; `error` then says why.
    static std::optional<SkinMetadata> fromJson(const QByteArray &json, QString *error = nullptr);
};
