#pragma once

#include "skins/Skin.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The skins pane's decisions: which custom skin the user chose to delete, the confirmation's
// message, the deletion itself through the skin library, and why it failed.
class SkinSelectionController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showingDeleteConfirmation READ showingDeleteConfirmation NOTIFY showingDeleteConfirmationChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY skinToDeleteChanged)
    // Why the last deletion failed, for the "Error" alert; empty while there is nothing to show.
    Q_PROPERTY(QString deleteError READ deleteError NOTIFY deleteErrorChanged)

public:
    using QObject::QObject;

    bool showingDeleteConfirmation() const { return m_showingDeleteConfirmation; }
    // Empty while no skin is chosen: the alert then has no message.
    QString deleteMessage() const;
    std::optional<Skin> skinToDelete() const { return m_skinToDelete; }
    QString deleteError() const { return m_deleteError; }

    Q_INVOKABLE void select(const QString &id);
    // The context menu's "Delete": remembers the skin and asks for confirmation.
    Q_INVOKABLE void requestDelete(const Skin &skin);
    // The alert's "Delete".
    Q_INVOKABLE void confirmDelete();
    // The alert's "Cancel": the chosen skin stays chosen until the next choice.
    Q_INVOKABLE void cancelDelete();
    // The "Error" alert's "OK".
    Q_INVOKABLE void dismissDeleteError();

Q_SIGNALS:
    void showingDeleteConfirmationChanged();
    void skinToDeleteChanged();
    void deleteErrorChanged();

private:
    void setShowingDeleteConfirmation(bool showing);
    void setSkinToDelete(const std::optional<Skin> &skin);
    void deleteSelectedSkin();
    void setDeleteError(const QString &error);

    bool m_showingDeleteConfirmation = false;
    std::optional<Skin> m_skinToDelete;
    QString m_deleteError;
};
