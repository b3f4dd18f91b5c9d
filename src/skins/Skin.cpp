/*
 * Builds Skin values in three ways: from parsed metadata, from a bundled folder that has no
 * metadata, or as the built-in default. The last two share one template of MP4 files with fixed
 * names. It also maps a status to the skin's animation file name and gives the id text that
 * folders are named by.
 */
#include "Skin.h"

#include "SkinFolder.h"

namespace {
const QString programAuthor = QStringLiteral("Purrview");

// Words are separated by white space; each gets its first letter upper-case, the rest lower-case.
QString capitalisedWords(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &character : result) {
        // For example "default cat" becomes "Default Cat" and "mY  CAT" becomes "My  Cat"; each
        // whitespace character starts a new word.
        character = wordStart ? character.toUpper() : character.toLower();
        wordStart = character.isSpace();
    }
    return result;
}

Skin bundledMp4Skin(const QUuid &id, const QString &name, const QDateTime &now)
{
    Skin skin;
    skin.id = id;
    skin.name = name;
    skin.type = SkinType::Bundled;
    skin.author = programAuthor;
    skin.createdDate = now;
    skin.animationFormat = AnimationFormat::Mp4;
    skin.idleVideoPath = QStringLiteral("idle.mp4");
    skin.workingVideoPath = QStringLiteral("working.mp4");
    skin.needsInputVideoPath = QStringLiteral("needs_input.mp4");
    skin.completedVideoPath = QStringLiteral("completed.mp4");
    skin.thumbnailPath = QStringLiteral("thumbnail.png");
    return skin;
}
} // namespace

Skin Skin::fromMetadata(const QUuid &id, const SkinMetadata &metadata)
{
    Skin skin;
    // Copies the whole metadata part through the base class, then sets the id and fills in a
    // missing format.
    static_cast<SkinMetadata &>(skin) = metadata;
    skin.id = id;
    skin.animationFormat = metadata.animationFormat.value_or(AnimationFormat::Mp4);
    return skin;
}

Skin Skin::fromFolderWithoutMetadata(const QString &folderName, const QDateTime &now)
{
    // A folder named by a UUID keeps that id, and any other name gets a fresh random id at each
    // load. For example, "default-cat" becomes a skin named "Default Cat" with a new id.
    const QUuid id = SkinFolder::idFromName(folderName).value_or(QUuid::createUuid());
    QString name = folderName;
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    return bundledMp4Skin(id, capitalisedWords(name), now);
}

Skin Skin::builtInDefault(const QDateTime &now)
{
    return bundledMp4Skin(defaultSkinId, defaultSkinName, now);
}

QString Skin::fileName(ClaudeStatus status) const
{
    switch (status) {
    case ClaudeStatus::Idle:
        return idleVideoPath;
    case ClaudeStatus::Working:
        return workingVideoPath;
    case ClaudeStatus::NeedsInput:
        return needsInputVideoPath;
    case ClaudeStatus::Completed:
        return completedVideoPath;
    }
    // Reached only for a value outside the named cases, and gives an empty name.
    return {};
}

QString Skin::idText() const
{
    return SkinFolder::idText(id);
}
