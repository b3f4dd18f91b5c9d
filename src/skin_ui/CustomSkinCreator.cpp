/*
 * Backs one presentation of the custom skin creator. QML writes the name, the format and the four
 * status files, and each write recomputes canCreate and createEnabled through updateEnablement,
 * which emits only the values that flipped. createSkin hands the files to the shared SkinManager
 * and marks the creator busy. The library's callback is posted back to the event loop and reaches
 * handleCreateResult only while this object still exists. m_awaitingResult ties a result to its
 * request, so a result arriving after cancel is dropped. Success selects the new skin and closes
 * the creator; failure shows the error and leaves it open.
 */
#include "CustomSkinCreator.h"

#include "skins/SkinManager.h"

#include <QCoreApplication>
#include <QPointer>

CustomSkinCreator::CustomSkinCreator(QObject *parent)
    : QObject(parent)
{
    // Create is also held while the library loads, so the library's loading flag is watched here.
    connect(&SkinManager::shared(), &SkinManager::isLoadingChanged, this, &CustomSkinCreator::updateEnablement);
}

void CustomSkinCreator::setSkinName(const QString &name)
{
    if (m_skinName == name)
        return;
    m_skinName = name;
    Q_EMIT skinNameChanged();
    updateEnablement();
}

void CustomSkinCreator::setSelectedFormat(const QString &format)
{
    // An unknown format string is ignored, and so is the current format. Switching formats empties
    // all four file slots, so no file picked under the old format is carried over.
    const std::optional<AnimationFormat> chosen = animationFormatFromRawValue(format);
    if (!chosen || *chosen == m_selectedFormat)
        return;
    m_selectedFormat = *chosen;
    for (QUrl &file : m_files)
        file.clear();
    Q_EMIT selectedFormatChanged();
    Q_EMIT filesChanged();
    updateEnablement();
}

// The index comes from the four fixed setters, 0 to 3 in the order Idle, Working, NeedsInput,
// Completed, which is also the order createSkin maps to statuses.
void CustomSkinCreator::setFile(int index, const QUrl &url)
{
    if (m_files[index] == url)
        return;
    m_files[index] = url;
    Q_EMIT filesChanged();
    updateEnablement();
}

bool CustomSkinCreator::canCreate() const
{
    return !m_skinName.isEmpty() && std::all_of(std::begin(m_files), std::end(m_files), [](const QUrl &file) {
        return !file.isEmpty();
    });
}

bool CustomSkinCreator::createEnabled() const
{
    return canCreate() && !m_isCreating && !SkinManager::shared().isLoading();
}

QString CustomSkinCreator::formatCaption() const
{
    switch (m_selectedFormat) {
    case AnimationFormat::Mp4:
        return QStringLiteral("Standard video format. Best for recorded animations and video content.");
    case AnimationFormat::Lottie:
        return QStringLiteral("Lightweight vector animations. Get free animations from lottiefiles.com");
    case AnimationFormat::Gif:
        return QStringLiteral("Classic animated images. Widely supported but larger file sizes.");
    }
    return QString();
}

QString CustomSkinCreator::uploadHeading() const
{
    return m_selectedFormat == AnimationFormat::Mp4 ? QStringLiteral("Upload Videos") : QStringLiteral("Upload Animations");
}

QString CustomSkinCreator::uploadDescription() const
{
    switch (m_selectedFormat) {
    case AnimationFormat::Mp4:
        return QStringLiteral("Select 4 MP4 files for each status state. Videos will be automatically cropped to "
                              "square and compressed if needed.");
    case AnimationFormat::Lottie:
        return QStringLiteral("Select 4 Lottie JSON files for each status state. Files are validated and copied "
                              "without modification.");
    case AnimationFormat::Gif:
        // The import crops a GIF that is not square, so the text says so.
        return QStringLiteral("Select 4 GIF files for each status state. Files are validated, and a GIF that is "
                              "not square is cropped to a square.");
    }
    return QString();
}

void CustomSkinCreator::createSkin()
{
    if (!canCreate())
        return;
    // The busy flag is set before the request so that Create turns off at once, and
    // m_awaitingResult marks this request as the one whose result counts.
    setIsCreating(true);
    m_awaitingResult = true;
    const QMap<ClaudeStatus, QString> files{{ClaudeStatus::Idle, m_files[0].toLocalFile()},
                                            {ClaudeStatus::Working, m_files[1].toLocalFile()},
                                            {ClaudeStatus::NeedsInput, m_files[2].toLocalFile()},
                                            {ClaudeStatus::Completed, m_files[3].toLocalFile()}};
    // The QPointer becomes null when this creator is destroyed, so a result that arrives after it
    // is gone is dropped instead of reaching a deleted object.
    const QPointer<CustomSkinCreator> creator(this);
    SkinManager::shared().createCustomSkin(
        m_skinName, std::nullopt, files, m_selectedFormat, [creator](const CustomSkinImport::Result &result) {
            // Always one turn later, also when the library fails before returning.
            QMetaObject::invokeMethod(qApp, [creator, result] {
                if (creator)
                    creator->handleCreateResult(result);
            }, Qt::QueuedConnection);
        });
}

void CustomSkinCreator::handleCreateResult(const CustomSkinImport::Result &result)
{
    // A result that arrives after cancel finds m_awaitingResult false and is dropped. Otherwise
    // the busy flag clears first. Then either a DomainError shows its description and keeps the
    // creator open, or the new skin's id is selected and the creator closes.
    if (!m_awaitingResult)
        return;
    m_awaitingResult = false;
    setIsCreating(false);
    if (const auto *failure = std::get_if<DomainError>(&result)) {
        showError(failure->description);
        return;
    }
    SkinManager::shared().selectSkin(std::get<Skin>(result).id);
    setIsPresented(false);
}

void CustomSkinCreator::cancel()
{
    // The library import is cancelled only when one is outstanding, and the creator closes either
    // way. m_awaitingResult is cleared first, so the cancelled import's result is ignored whenever
    // it arrives.
    if (m_awaitingResult) {
        m_awaitingResult = false;
        setIsCreating(false);
        SkinManager::shared().cancelImport();
    }
    setIsPresented(false);
}

void CustomSkinCreator::dismissError()
{
    if (!m_showingError)
        return;
    m_showingError = false;
    Q_EMIT showingErrorChanged();
}

void CustomSkinCreator::showError(const QString &message)
{
    // The message is set before the flag. Both properties share showingErrorChanged, so a new
    // error is announced again even while one is already showing.
    m_errorMessage = message;
    m_showingError = true;
    Q_EMIT showingErrorChanged();
}

void CustomSkinCreator::setIsCreating(bool creating)
{
    if (m_isCreating == creating)
        return;
    m_isCreating = creating;
    Q_EMIT isCreatingChanged();
    updateEnablement();
}

void CustomSkinCreator::setIsPresented(bool presented)
{
    if (m_isPresented == presented)
        return;
    m_isPresented = presented;
    Q_EMIT isPresentedChanged();
}

// The last announced values are cached so that each signal fires only on a real flip. This is
// called from every input's setter and from the library's loading change.
void CustomSkinCreator::updateEnablement()
{
    const bool can = canCreate();
    const bool enabled = createEnabled();
    if (can != m_canCreate) {
        m_canCreate = can;
        Q_EMIT canCreateChanged();
    }
    if (enabled != m_createEnabled) {
        m_createEnabled = enabled;
        Q_EMIT createEnabledChanged();
    }
}
