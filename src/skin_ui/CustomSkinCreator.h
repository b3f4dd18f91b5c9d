#pragma once

#include "skins/AnimationFormat.h"
#include "skins/CustomSkinImport.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The decisions of one presentation of the custom skin creator: what the user typed and chose,
// whether Create may run, the import it started and the result's alert. Each presentation makes
// its own; the import's result reaches it only while it exists and has not been cancelled, so a
// closed or cancelled creator never selects a skin or closes the creator opened after it.
class CustomSkinCreator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString skinName READ skinName WRITE setSkinName NOTIFY skinNameChanged)
    Q_PROPERTY(QString selectedFormat READ selectedFormatText WRITE setSelectedFormat NOTIFY selectedFormatChanged)
    Q_PROPERTY(QUrl idleFile READ idleFile WRITE setIdleFile NOTIFY filesChanged)
    Q_PROPERTY(QUrl workingFile READ workingFile WRITE setWorkingFile NOTIFY filesChanged)
    Q_PROPERTY(QUrl needsInputFile READ needsInputFile WRITE setNeedsInputFile NOTIFY filesChanged)
    Q_PROPERTY(QUrl completedFile READ completedFile WRITE setCompletedFile NOTIFY filesChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY canCreateChanged)
    Q_PROPERTY(bool isCreating READ isCreating NOTIFY isCreatingChanged)
    Q_PROPERTY(bool createEnabled READ createEnabled NOTIFY createEnabledChanged)
    Q_PROPERTY(bool showingError READ showingError NOTIFY showingErrorChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY showingErrorChanged)
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QString formatCaption READ formatCaption NOTIFY selectedFormatChanged)
    Q_PROPERTY(QString uploadHeading READ uploadHeading NOTIFY selectedFormatChanged)
    Q_PROPERTY(QString uploadDescription READ uploadDescription NOTIFY selectedFormatChanged)

public:
    explicit CustomSkinCreator(QObject *parent = nullptr);

    QString skinName() const { return m_skinName; }
    void setSkinName(const QString &name);
    AnimationFormat selectedFormat() const { return m_selectedFormat; }
    QString selectedFormatText() const { return rawValue(m_selectedFormat); }
    // Another format empties the four files; the name stays.
    void setSelectedFormat(const QString &format);

    QUrl idleFile() const { return m_files[0]; }
    QUrl workingFile() const { return m_files[1]; }
    QUrl needsInputFile() const { return m_files[2]; }
    QUrl completedFile() const { return m_files[3]; }
    void setIdleFile(const QUrl &url) { setFile(0, url); }
    void setWorkingFile(const QUrl &url) { setFile(1, url); }
    void setNeedsInputFile(const QUrl &url) { setFile(2, url); }
    void setCompletedFile(const QUrl &url) { setFile(3, url); }

    // A name (untrimmed: spaces count) and all four files.
    bool canCreate() const;
    bool isCreating() const { return m_isCreating; }
    // Create is also held while the library imports a skin that an earlier creator started.
    bool createEnabled() const;
    bool showingError() const { return m_showingError; }
    QString errorMessage() const { return m_errorMessage; }
    bool isPresented() const { return m_isPresented; }

    QString formatCaption() const;
    QString uploadHeading() const;
    QString uploadDescription() const;

    Q_INVOKABLE void createSkin();
    // Closes the creator. An import it started is stopped, and its result is ignored.
    Q_INVOKABLE void cancel();
    // The alert's "OK".
    Q_INVOKABLE void dismissError();

Q_SIGNALS:
    void skinNameChanged();
    void selectedFormatChanged();
    void filesChanged();
    void canCreateChanged();
    void isCreatingChanged();
    void createEnabledChanged();
    void showingErrorChanged();
    void isPresentedChanged();

private:
    void setFile(int index, const QUrl &url);
    void setIsCreating(bool creating);
    void setIsPresented(bool presented);
    void showError(const QString &message);
    void handleCreateResult(const CustomSkinImport::Result &result);
    // Announces canCreate and createEnabled after one of their inputs changed.
    void updateEnablement();

    QString m_skinName;
    AnimationFormat m_selectedFormat = AnimationFormat::Mp4;
    QUrl m_files[4];
    bool m_isCreating = false;
    bool m_showingError = false;
    QString m_errorMessage;
    bool m_isPresented = true;
    bool m_canCreate = false;
    bool m_createEnabled = false;
    // True from Create until the result; Cancel drops the result that is still to come.
    bool m_awaitingResult = false;
};
