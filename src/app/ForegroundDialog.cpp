#include "ForegroundDialog.h"

#include <QDialog>

void ForegroundDialog::show(QDialog *dialog)
{
    // Before showing: a message box makes itself application-modal when it is made.
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
