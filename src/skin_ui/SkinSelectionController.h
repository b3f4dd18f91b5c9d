#pragma once

#include "skins/Skin.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The skins pane's decisions: which custom skin the user chose to delete, the confirmation's
// message, and the deletion itself through the skin library.
class SkinSelectionController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showingDeleteConfirmation READ showingDeleteConfirmation NOTIFY showingDeleteConfirmationChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY skinToDeleteChanged)

public:
    using QObject::QObject;

    bool showingDeleteConfirmation() const { return m_showingDeleteConfirmation; }
    // Empty while no skin is chosen: the alert then has no message.
    QString deleteMessage() const;
    std::optional<Skin> skinToDelete() const { return m_skinToDelete; }

    Q_INVOKABLE void select(const QString &id);
    // The context menu's "Delete": remembers the skin and asks for confirmation.
    Q_INVOKABLE void requestDelete(const Skin &skin);
    // The alert's "Delete".
    Q_INVOKABLE void confirmDelete();
    // The alert's "Cancel": the chosen skin stays chosen until the next choice.
    Q_INVOKABLE void cancelDelete();

Q_SIGNALS:
    void showingDeleteConfirmationChanged();
    void skinToDeleteChanged();

private:
    void setShowingDeleteConfirmation(bool showing);
    void setSkinToDelete(const std::optional<Skin> &skin);
    void deleteSelectedSkin();

    bool m_showingDeleteConfirmation = false;
    std::optional<Skin> m_skinToDelete;
};
