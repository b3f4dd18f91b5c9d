#include "AboutBox.h"

#include "ForegroundDialog.h"
#include "TrayIconImage.h"

#include <QMessageBox>
#include <QPixmap>

QString AboutBox::text()
{
    return QStringLiteral("<h3>Purrview</h3><p>Version %1</p><p>A cat that shows what Claude Code is doing.</p>")
        .arg(QStringLiteral(PURRVIEW_VERSION));
}

void AboutBox::show(QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("About Purrview"));
    box->setText(text());
    box->setIconPixmap(QPixmap::fromImage(TrayIconImage::draw(InstallationStatus::Installed, 3.0)));
    box->setStandardButtons(QMessageBox::Ok);
    ForegroundDialog::show(box);
}
