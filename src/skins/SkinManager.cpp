/*
 * Keeps the library of skins. It reads bundled skins from the application's resources and custom
 * skins from the user's data folder, lists them in a SkinListModel and tracks the current skin.
 * Construction creates the data folder, sweeps up after interrupted imports, loads bundled skins
 * and then custom ones, and picks the initial skin. Selection, deletion and imports update the
 * list and the current skin and emit signals. Animation URLs are resolved against each skin's
 * folder, and a skin whose file cannot be read or played gives way to the first bundled skin, or
 * else the built-in default.
 */
#include "SkinManager.h"

#include "InterruptedImportSweep.h"
#include "SkinFolder.h"
#include "SkinMetadata.h"
#include "SkinOrder.h"
#include "platform/BoundedFileReader.h"
#include "platform/Console.h"
#include "platform/ResourceLocator.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <unistd.h>

namespace {
const QString metadataFileName = QStringLiteral("metadata.json");
const QString bundledSkinsPath = QStringLiteral("Skins");
const QString lastSelectedMultiCatSkinIdKey = QStringLiteral("lastSelectedMultiCatSkinId");
// metadata.json is a few hundred bytes; anything far larger is not one.
constexpr qint64 maxMetadataBytes = 1024 * 1024;

// Converts a path to the file system's byte encoding for std::filesystem calls.
std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The names of the folders in `path` (hidden ones too, links followed), in a stable order.
std::optional<QStringList> listFolders(const QString &path, QString *error)
{
    std::error_code code;
    // Errors are reported through code rather than thrown, so a missing or unreadable folder
    // returns none along with the message.
    std::filesystem::directory_iterator entries(nativePath(path), code);
    if (code) {
        *error = QString::fromLocal8Bit(code.message());
        return std::nullopt;
    }
    QStringList names;
    // A failure while advancing is kept in code and reported after the loop.
    for (; entries != std::filesystem::directory_iterator(); entries.increment(code)) {
        std::error_code statCode;
        // An entry whose type cannot be read is skipped; is_directory follows symbolic links.
        if (entries->is_directory(statCode))
            names.append(QFile::decodeName(entries->path().filename().c_str()));
    }
    if (code) {
        *error = QString::fromLocal8Bit(code.message());
        return std::nullopt;
    }
    // Sorted so that the load order does not depend on the order the file system lists entries in.
    names.sort();
    return names;
}

std::optional<SkinMetadata> readMetadata(const QString &folder, QString *error)
{
    // Any read failure gives one fixed message, and parse errors come from fromJson through the
    // same error pointer.
    const auto content = BoundedFileReader::read(QDir(folder).filePath(metadataFileName), maxMetadataBytes);
    if (!content) {
        *error = QStringLiteral("%1 could not be read").arg(metadataFileName);
        return std::nullopt;
    }
    return SkinMetadata::fromJson(*content, error);
}

} // namespace

// Gives the description for each code; a code outside these cases gets an empty description.
DomainError SkinManager::error(ErrorCode code)
{
    switch (code) {
    case NotAllFilesProcessed:
        return {domain, code, QStringLiteral("Not all animation files were processed")};
    case SkinNotFound:
        return {domain, code, QStringLiteral("Skin not found")};
    case CannotDeleteBundled:
        return {domain, code, QStringLiteral("Cannot delete bundled skins")};
    }
    return {domain, code, QString()};
}

// With default services, no stored selection is looked up.
SkinManager::SkinManager()
    : SkinManager(Services{})
{
}

SkinManager::SkinManager(const Services &services)
    : m_skins(new SkinListModel(this))
{
    m_skinsDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Purrview/Skins");
    // Created up front so that the sweep and the listing below find the folder.
    QDir().mkpath(m_skinsDirectory);
    InterruptedImportSweep::sweep(m_skinsDirectory, QDir::tempPath());
    const QString resources = ResourceLocator::resourcesDirectory();
    // Without a resources folder, bundled skins are not loaded and their folders resolve to empty
    // paths.
    if (!resources.isEmpty())
        m_bundledSkinsDirectory = QDir(resources).filePath(bundledSkinsPath);

    // Set first so that a current skin exists even when no skins load.
    m_currentSkin = Skin::builtInDefault(QDateTime::currentDateTimeUtc());
    // Bundled skins come before custom ones in the list.
    QList<Skin> skins = loadBundledSkins();
    skins.append(loadCustomSkins());
    m_skins->setSkins(skins);
    // The services may provide no lookup, and then no stored id is tried.
    selectInitialSkin(services.selectedSkinId ? services.selectedSkinId() : std::nullopt);
}

QList<Skin> SkinManager::loadBundledSkins() const
{
    if (m_bundledSkinsDirectory.isEmpty()) {
        Console::printLine(QStringLiteral("⚠️ Bundled skins directory not found"));
        return {};
    }
    QString error;
    const auto folders = listFolders(m_bundledSkinsDirectory, &error);
    if (!folders) {
        Console::printLine(QStringLiteral("⚠️ Error loading bundled skins: ") + error);
        return {};
    }
    QList<Skin> skins;
    for (const QString &folder : *folders)
        skins.append(loadBundledSkin(QDir(m_bundledSkinsDirectory).filePath(folder)));
    SkinOrder::sort(skins);
    return skins;
}

Skin SkinManager::loadBundledSkin(const QString &folder) const
{
    const QString folderName = QFileInfo(folder).fileName();
    // A folder whose metadata cannot be read or parsed falls through to the record without
    // metadata, so every bundled folder yields a skin.
    if (QFileInfo::exists(QDir(folder).filePath(metadataFileName))) {
        QString error;
        if (const auto metadata = readMetadata(folder, &error)) {
            const QUuid id = SkinFolder::idFromName(folderName).value_or(QUuid::createUuid());
            Skin skin = Skin::fromMetadata(id, *metadata);
            // The folder, not the file, tells what is the application's own.
            skin.type = SkinType::Bundled;
            return skin;
        }
        Console::printLine(QStringLiteral("⚠️ Error loading metadata for bundled skin: ") + error);
    }
    return Skin::fromFolderWithoutMetadata(folderName, QDateTime::currentDateTimeUtc());
}

QList<Skin> SkinManager::loadCustomSkins() const
{
    QString error;
    const auto folders = listFolders(m_skinsDirectory, &error);
    if (!folders) {
        Console::printLine(QStringLiteral("⚠️ Error loading custom skins: ") + error);
        return {};
    }
    QList<Skin> skins;
    for (const QString &folder : *folders) {
        // A folder that fails any check is logged and left out.
        if (const auto skin = loadCustomSkin(QDir(m_skinsDirectory).filePath(folder)))
            skins.append(*skin);
    }
    return skins;
}

std::optional<Skin> SkinManager::loadCustomSkin(const QString &folder) const
{
    const QString folderName = QFileInfo(folder).fileName();
    if (!QFileInfo::exists(QDir(folder).filePath(metadataFileName))) {
        Console::printLine(QStringLiteral("⚠️ metadata.json not found for skin: ") + folderName);
        return std::nullopt;
    }
    QString error;
    const auto metadata = readMetadata(folder, &error);
    if (!metadata) {
        Console::printLine(QStringLiteral("⚠️ Error loading custom skin metadata: ") + error);
        return std::nullopt;
    }
    // Custom folders must be named by their UUID; unlike bundled ones, no random id is made up for
    // them.
    const auto id = SkinFolder::idFromName(folderName);
    if (!id) {
        Console::printLine(QStringLiteral("⚠️ Invalid UUID directory name: ") + folderName);
        return std::nullopt;
    }
    Skin skin = Skin::fromMetadata(*id, *metadata);
    // A file saying "bundled" does not make the user's skin the application's own.
    if (skin.type == SkinType::Bundled)
        skin.type = SkinType::Custom;
    return skin;
}

void SkinManager::selectInitialSkin(const std::optional<QUuid> &stored)
{
    const QList<Skin> &skins = availableSkins();
    const auto find = [&](const auto &matches) { return std::find_if(skins.begin(), skins.end(), matches); };

    // The order of choice is the stored id, then a bundled skin named Default Cat, then the first
    // skin. With an empty list, the built-in default set in the constructor stays current.
    auto chosen = stored ? find([&](const Skin &skin) { return skin.id == *stored; }) : skins.end();
    if (chosen == skins.end()) {
        chosen = find([](const Skin &skin) {
            return skin.type == SkinType::Bundled && SkinOrder::namesEqual(skin.name, Skin::defaultSkinName);
        });
    }
    if (chosen == skins.end())
        chosen = skins.begin();
    if (chosen != skins.end())
        m_currentSkin = *chosen;
}

QVariant SkinManager::importProgressValue() const
{
    return m_importProgress ? QVariant::fromValue(*m_importProgress) : QVariant();
}

void SkinManager::setIsLoading(bool loading)
{
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void SkinManager::setImportProgress(const std::optional<ImportProgress> &progress)
{
    m_importProgress = progress;
    Q_EMIT importProgressChanged();
}

void SkinManager::createCustomSkin(const QString &name, const std::optional<QString> &author,
                                   const QMap<ClaudeStatus, QString> &files, AnimationFormat format,
                                   CustomSkinImport::Completion completion)
{
    // The import receives this manager and a callback that emits customSkinCreated.
    CustomSkinImport::start(*this, name, author, files, format, std::move(completion),
                            [this] { Q_EMIT customSkinCreated(); });
}

void SkinManager::cancelImport()
{
    // An import that has ended may still wait for its deletion here; stopping it does nothing.
    const QList<CustomSkinImport *> imports = findChildren<CustomSkinImport *>(Qt::FindDirectChildrenOnly);
    for (CustomSkinImport *import : imports)
        import->stop();
}

void SkinManager::appendSkin(const Skin &skin)
{
    m_skins->append(skin);
    Q_EMIT availableSkinsChanged();
}

void SkinManager::setCurrentSkin(const Skin &skin)
{
    // Observers are told of every assignment, also of an equal value.
    m_currentSkin = skin;
    Q_EMIT currentSkinChanged();
}

void SkinManager::selectSkin(const QUuid &id)
{
    const auto skin = getSkin(id);
    if (!skin) {
        Console::printLine(QStringLiteral("⚠️ Skin not found: ") + SkinFolder::idText(id));
        return;
    }
    setCurrentSkin(*skin);
    // skinSelected comes after the change notice, so its receivers already see the new current
    // skin.
    Q_EMIT skinSelected(*skin);
}

void SkinManager::selectSkin(const QString &id)
{
    // An unparsable string gives a null UUID, which is looked up like any other id.
    selectSkin(QUuid::fromString(id));
}

std::optional<DomainError> SkinManager::deleteSkin(const Skin &skin)
{
    // Looked up by id so that the stored type decides, not the caller's copy; the string overload,
    // for example, passes a Skin carrying only an id.
    const auto found = getSkin(skin.id);
    if (!found)
        return error(SkinNotFound);
    // Only Custom skins may be deleted; Bundled and any other type are refused.
    if (found->type != SkinType::Custom)
        return error(CannotDeleteBundled);

    // A folder that is already gone counts as deleted.
    const std::filesystem::path folder = nativePath(QDir(m_skinsDirectory).filePath(SkinFolder::idText(skin.id)));
    std::error_code code;
    // remove_all on a missing path removes nothing and reports no error.
    std::filesystem::remove_all(folder, code);
    if (code)
        return DomainError{QStringLiteral("FileSystem"), code.value(), QString::fromLocal8Bit(code.message())};

    // The list changes only after the folder is gone, so a failed removal leaves the skin listed.
    m_skins->removeAll(skin.id);
    Q_EMIT availableSkinsChanged();
    // Chosen after the removal, and it is bundled or built in, so it is never the deleted custom
    // skin.
    const Skin fallback = fallbackSkin();
    if (m_currentSkin.id == skin.id) {
        // A listed fallback goes through selectSkin, which also emits skinSelected. The built-in
        // default is not listed, so it is only assigned.
        if (getSkin(fallback.id))
            selectSkin(fallback.id);
        else
            setCurrentSkin(fallback);
    }
    // Emitted on every deletion, whether or not the deleted skin was current.
    Q_EMIT skinRemoved(skin.id, fallback.id);
    return std::nullopt;
}

QString SkinManager::deleteSkin(const QString &id)
{
    Skin skin;
    skin.id = QUuid::fromString(id);
    const auto failure = deleteSkin(skin);
    // Empty text means success.
    return failure ? failure->description : QString();
}

// Nothing keeps pointing at a removed folder: the first of the application's own skins ("Default
// Cat" when it is there) takes over, else the built-in default.
Skin SkinManager::fallbackSkin() const
{
    const QList<Skin> &skins = availableSkins();
    const auto bundled = std::find_if(skins.begin(), skins.end(),
        [](const Skin &skin) { return skin.type == SkinType::Bundled; });
    // The built-in default is made anew, with the current time, on each call.
    return bundled != skins.end() ? *bundled : Skin::builtInDefault(QDateTime::currentDateTimeUtc());
}

std::optional<Skin> SkinManager::getSkin(const QUuid &id) const
{
    // A linear search in which the first row with the id wins.
    for (const Skin &skin : availableSkins()) {
        if (skin.id == id)
            return skin;
    }
    return std::nullopt;
}

QUuid SkinManager::nextBundledSkinId()
{
    QList<QUuid> bundled;
    for (const Skin &skin : availableSkins()) {
        if (skin.type == SkinType::Bundled)
            bundled.append(skin.id);
    }
    if (bundled.isEmpty())
        return m_currentSkin.id;
    // Round-robin over the bundled skins: with three of them, counter values 0, 1, 2 and 3 give
    // the first, second, third and then the first again. The counter keeps running when the list
    // changes.
    return bundled.at(qsizetype(m_selectionCounter++ % quint64(bundled.size())));
}

void SkinManager::setLastSelectedMultiCatSkinId(const std::optional<QUuid> &id)
{
    UserDefaults defaults;
    // A null optional erases the stored key rather than storing empty text.
    if (id)
        defaults.set(lastSelectedMultiCatSkinIdKey, SkinFolder::idText(*id));
    else
        defaults.remove(lastSelectedMultiCatSkinIdKey);
}

QString SkinManager::skinDirectory(const Skin &skin) const
{
    // Bundled and custom skins live under different roots, and both use the id's upper-case text
    // as the folder name. Without a resources folder, a bundled skin has no folder.
    if (skin.type == SkinType::Bundled)
        return m_bundledSkinsDirectory.isEmpty() ? QString() : QDir(m_bundledSkinsDirectory).filePath(skin.idText());
    return QDir(m_skinsDirectory).filePath(skin.idText());
}

QUrl SkinManager::videoURL(Claude::Status status) const
{
    return stateFileUrl(m_currentSkin, status);
}

QUrl SkinManager::videoURL(Claude::Status status, const std::optional<QUuid> &skinId) const
{
    const auto skin = skinId ? getSkin(*skinId) : std::nullopt;
    // An id that is absent or not found falls back to the current skin's URL.
    return skin ? stateFileUrl(*skin, status) : videoURL(status);
}

QUrl SkinManager::stateFileUrl(const Skin &skin, Claude::Status status) const
{
    const QString folder = skinDirectory(skin);
    // An empty folder gives an empty URL rather than a path relative to the working folder.
    return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir(folder).filePath(skin.fileName(status)));
}

StateAnimation SkinManager::stateAnimation(Claude::Status status) const
{
    return stateAnimation(m_currentSkin, status);
}

StateAnimation SkinManager::stateAnimation(const Skin &skin, Claude::Status status) const
{
    const QUrl url = stateFileUrl(skin, status);
    const Skin fallback = fallbackSkin();
    // The fallback itself is never replaced, so its own unusable file cannot loop. Any other skin
    // is checked and, if unusable, the same status of the fallback is shown in the fallback's
    // format.
    if (skin.id == fallback.id || !needsFallback(skin, url, fallback))
        return {skin.animationFormatText(), url};
    return {fallback.animationFormatText(), stateFileUrl(fallback, status)};
}

bool SkinManager::needsFallback(const Skin &skin, const QUrl &url, const Skin &fallback) const
{
    const QString path = url.toLocalFile();
    // access() tests readability with the process's real ids; the empty path of an empty URL fails
    // too.
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0) {
        // Each unreadable skin is reported once per manager, but it falls back on every call.
        if (!m_unreadableSkins.contains(skin.id)) {
            m_unreadableSkins.insert(skin.id);
            Console::printLine(QStringLiteral("⚠️ The files of skin \"%1\" cannot be read (%2); showing \"%3\"")
                                   .arg(skin.name, path, fallback.name));
        }
        return true;
    }
    // Readable files in other formats are used as they are; only Lottie files get a further check.
    if (skin.animationFormat != AnimationFormat::Lottie)
        return false;
    const LottieRefusals::Verdict verdict = m_lottieRefusals.check(path);
    // A refusal is printed only when the verdict is fresh, but it causes the fallback every time.
    if (verdict.refusal && verdict.fresh)
        Console::printLine(QStringLiteral("⚠️ Cannot play Lottie animation %1 of skin \"%2\": %3; showing \"%4\"")
                               .arg(QFileInfo(path).fileName(), skin.name, *verdict.refusal, fallback.name));
    return verdict.refusal.has_value();
}

QUrl SkinManager::videoURLForSkin(Claude::Status status, const QString &skinId) const
{
    // Accepts only the bare UUID form; any other text gives none, and with it the current skin's
    // URL.
    const auto id = SkinFolder::idFromName(skinId);
    return videoURL(status, id);
}
