#pragma once

#include "CustomSkinImport.h"
#include "ImportProgress.h"
#include "LottieRefusals.h"
#include "Skin.h"
#include "SkinListModel.h"
#include "StateAnimation.h"

#include "platform/DomainError.h"
#include "platform/SharedInstance.h"

#include <QObject>
#include <QSet>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The skin library: the one owner of the list of skins, of the current skin and of the progress
// of a running import. Loads the application's own and the user's custom skins once, at creation.
class SkinManager : public QObject, public SharedInstance<SkinManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Skin currentSkin READ currentSkin NOTIFY currentSkinChanged)
    Q_PROPERTY(SkinListModel *availableSkins READ availableSkinsModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QVariant importProgress READ importProgressValue NOTIFY importProgressChanged)

public:
    // What the library asks of the settings store: the skin chosen last, read once at creation.
    // The application delegate fills it in, tests put their own; unset, nothing is stored.
    struct Services
    {
        std::function<std::optional<QUuid>()> selectedSkinId;
    };

    static inline const QString domain = QStringLiteral("SkinManager");
    enum ErrorCode { NotAllFilesProcessed = 1, SkinNotFound = 2, CannotDeleteBundled = 3 };
    static DomainError error(ErrorCode code);

    Skin currentSkin() const { return m_currentSkin; }
    const QList<Skin> &availableSkins() const { return m_skins->skins(); }
    SkinListModel *availableSkinsModel() const { return m_skins; }
    bool isLoading() const { return m_isLoading; }
    std::optional<ImportProgress> importProgress() const { return m_importProgress; }
    QVariant importProgressValue() const;

    // Written by the import; every assignment is announced, also of an equal value.
    void setIsLoading(bool loading);
    void setImportProgress(const std::optional<ImportProgress> &progress);
    // Adds a newly imported skin at the end of the list.
    void appendSkin(const Skin &skin);

    void selectSkin(const QUuid &id);
    Q_INVOKABLE void selectSkin(const QString &id);
    // Removes a custom skin and its folder; gives the failure, or none on success.
    std::optional<DomainError> deleteSkin(const Skin &skin);
    // The same for views: the failure's description, or an empty text on success.
    Q_INVOKABLE QString deleteSkin(const QString &id);
    // Makes a new custom skin from four files of one format (see CustomSkinImport).
    void createCustomSkin(const QString &name, const std::optional<QString> &author,
                          const QMap<ClaudeStatus, QString> &files, AnimationFormat format,
                          CustomSkinImport::Completion completion);
    // Stops the running import, if any, and removes what it made; its completion reports the
    // cancellation.
    Q_INVOKABLE void cancelImport();

    std::optional<Skin> getSkin(const QUuid &id) const;
    QUuid nextBundledSkinId();
    void setLastSelectedMultiCatSkinId(const std::optional<QUuid> &id);

    // Where the files of a skin are, chosen by its type; the disk is not consulted.
    Q_INVOKABLE QString skinDirectory(const Skin &skin) const;
    Q_INVOKABLE QUrl videoURL(Claude::Status status) const;
    // The file of `status` of that skin; the current skin's when the id is none or unknown.
    QUrl videoURL(Claude::Status status, const std::optional<QUuid> &skinId) const;
    Q_INVOKABLE QUrl videoURLForSkin(Claude::Status status, const QString &skinId) const;
    // What a cat shows for `status` in `skin`: the file and its format together. A file that
    // cannot be read (its folder removed or unreadable while the program runs) gives the first
    // of the application's own skins' animation instead, said once per skin; so does a Lottie
    // file that the player would refuse (placed by hand, never imported), said once per file.
    StateAnimation stateAnimation(const Skin &skin, Claude::Status status) const;
    // The same for the current skin.
    Q_INVOKABLE StateAnimation stateAnimation(Claude::Status status) const;

    QString skinsDirectory() const { return m_skinsDirectory; }

Q_SIGNALS:
    void currentSkinChanged();
    void isLoadingChanged();
    void importProgressChanged();
    void availableSkinsChanged();
    // The user chose `skin`; it is the current skin now.
    void skinSelected(const Skin &skin);
    // A custom skin's folder is gone; whatever used it takes `replacement`.
    void skinRemoved(const QUuid &removed, const QUuid &replacement);
    void customSkinCreated();

private:
    friend class SharedInstance<SkinManager>;
    // With default collaborators.
    SkinManager();
    explicit SkinManager(const Services &services);

    QList<Skin> loadBundledSkins() const;
    Skin loadBundledSkin(const QString &folder) const;
    QList<Skin> loadCustomSkins() const;
    std::optional<Skin> loadCustomSkin(const QString &folder) const;
    void selectInitialSkin(const std::optional<QUuid> &stored);
    void setCurrentSkin(const Skin &skin);
    Skin fallbackSkin() const;
    QUrl stateFileUrl(const Skin &skin, Claude::Status status) const;
    // Whether the cat must show `fallback` instead of `skin`'s file at `url`; says why once.
    bool needsFallback(const Skin &skin, const QUrl &url, const Skin &fallback) const;

    // Skins whose unreadable files were already said.
    mutable QSet<QUuid> m_unreadableSkins;
    mutable LottieRefusals m_lottieRefusals;
    QString m_skinsDirectory;
    QString m_bundledSkinsDirectory;
    Skin m_currentSkin;
    SkinListModel *m_skins;
    bool m_isLoading = false;
    std::optional<ImportProgress> m_importProgress;
    quint64 m_selectionCounter = 0;
};
