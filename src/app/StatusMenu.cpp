/*
 * Builds the fixed menu in four groups separated by lines. Each item is wired straight to a signal
 * of the menu, so choosing it only emits that signal, and the receiver decides what happens.
 */
#include "StatusMenu.h"

#include <QKeySequence>

StatusMenu::StatusMenu(QWidget *parent)
    : QMenu(parent)
{
    addAction(QStringLiteral("About Purrview"), this, &StatusMenu::aboutRequested);
    addSeparator();
    addAction(QStringLiteral("Preferences..."), this, &StatusMenu::preferencesRequested);
    addAction(QStringLiteral("Setup Assistant..."), this, &StatusMenu::setupAssistantRequested);
    addSeparator();
    addAction(QStringLiteral("Check for Updates..."), this, &StatusMenu::checkForUpdatesRequested);
    addAction(QStringLiteral("Give Feedback..."), this, &StatusMenu::feedbackRequested);
    addSeparator();
    addAction(QStringLiteral("Show/Hide Window"), this, &StatusMenu::toggleWindowRequested);
    addAction(QStringLiteral("Recenter Window"), this, &StatusMenu::recenterRequested);
    addSeparator();
    QAction *quit = addAction(QStringLiteral("Quit Purrview"), this, &StatusMenu::quitRequested);
    // The menu shows Ctrl+Q beside Quit.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}
