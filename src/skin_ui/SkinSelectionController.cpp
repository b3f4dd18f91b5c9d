/*
 * Drives the skins pane's delete flow. requestDelete stores the skin and raises the confirmation,
 * confirmDelete lowers it and asks the shared skin manager to delete, and cancelDelete only lowers
 * it. A failure is printed to standard output and kept as deleteError until it is dismissed. Each
 * private setter signals only on a real change.
 */
#include "SkinSelectionController.h"

#include "skins/SkinManager.h"

#include <QTextStream>

namespace {
// The whole error, as the console shows errors elsewhere: its domain, code and message.
QString describe(const DomainError &error)
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(error.domain).arg(error.code).arg(error.description);
}
} // namespace

QString SkinSelectionController::deleteMessage() const
{
    if (!m_skinToDelete)
        return QString();
    return QStringLiteral("Are you sure you want to delete \"%1\"? This action cannot be undone.").arg(m_skinToDelete->name);
}

void SkinSelectionController::select(const QString &id)
{
    SkinManager::shared().selectSkin(id);
}

void SkinSelectionController::requestDelete(const Skin &skin)
{
    setSkinToDelete(skin);
    setShowingDeleteConfirmation(true);
}

void SkinSelectionController::confirmDelete()
{
    // The confirmation is lowered before the deletion runs, so the alert is gone whether or not
    // the deletion fails.
    setShowingDeleteConfirmation(false);
    deleteSelectedSkin();
}

void SkinSelectionController::cancelDelete()
{
    setShowingDeleteConfirmation(false);
}

void SkinSelectionController::deleteSelectedSkin()
{
    if (m_skinToDelete) {
        if (const std::optional<DomainError> failure = SkinManager::shared().deleteSkin(*m_skinToDelete)) {
            QTextStream(stdout) << QStringLiteral("❌ Error deleting skin: ") << describe(*failure) << Qt::endl;
            // The user asked for it and sees the skin stay: they are told why.
            setDeleteError(QStringLiteral("\"%1\" could not be deleted: %2").arg(m_skinToDelete->name, failure->description));
        }
    }
    // The chosen skin is forgotten after every attempt, success or failure, so deleteMessage turns
    // empty and the next request starts fresh.
    setSkinToDelete(std::nullopt);
}

void SkinSelectionController::dismissDeleteError()
{
    setDeleteError(QString());
}

void SkinSelectionController::setDeleteError(const QString &error)
{
    if (m_deleteError == error)
        return;
    m_deleteError = error;
    Q_EMIT deleteErrorChanged();
}

void SkinSelectionController::setShowingDeleteConfirmation(bool showing)
{
    if (m_showingDeleteConfirmation == showing)
        return;
    m_showingDeleteConfirmation = showing;
    Q_EMIT showingDeleteConfirmationChanged();
}

void SkinSelectionController::setSkinToDelete(const std::optional<Skin> &skin)
{
    if (m_skinToDelete == skin)
        return;
    m_skinToDelete = skin;
    Q_EMIT skinToDeleteChanged();
}
