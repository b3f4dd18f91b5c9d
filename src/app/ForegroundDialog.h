#pragma once

class QDialog;

// Shows a dialog of ours where the user can answer it: above our always-on-top windows (the
// floating panel, the setup window), which would otherwise hide it, and modal to nothing, so
// that it blocks neither those windows nor the menu. The dialog keeps its own keys (Escape closes
// a message box).
class ForegroundDialog
{
public:
    static void show(QDialog *dialog);
};
