#include "AboutBox.h"

#include "ForegroundDialog.h"
#include "platform/SymbolImageProvider.h"

#include <QMessageBox>
#include <QPixmap>

namespace {

// The program's own cat, as the setup assistant shows it. Not the tray's, whose dot tells the
// state of the connection, which the About box does not look at.
QPixmap programIcon()
{
    constexpr int Side = 64;
    SymbolImageProvider provider;
    const QString id = SymbolImageProvider::imageId(QStringLiteral("cat"), QColor(0xE8, 0x74, 0x3B), QColor());
    return QPixmap::fromImage(provider.requestImage(id, nullptr, QSize(Side, Side)));
}

} // namespace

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
    box->setIconPixmap(programIcon());
    box->setStandardButtons(QMessageBox::Ok);
    ForegroundDialog::show(box);
}
