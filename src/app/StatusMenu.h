#pragma once

#include <QMenu>

// The application's menu, in the tray or on a right-click of the floating window: each item only
// tells what was chosen; the application delegate acts on it.
class StatusMenu : public QMenu
{
    Q_OBJECT

public:
    explicit StatusMenu(QWidget *parent = nullptr);

Q_SIGNALS:
    void aboutRequested();
    void preferencesRequested();
    void setupAssistantRequested();
    void checkForUpdatesRequested();
    void feedbackRequested();
    void toggleWindowRequested();
    void recenterRequested();
    void quitRequested();
};
