/*
 * Puts text on the system clipboard and raises the copied flag; a timeline callback lowers it
 * after the reset delay.
 */
#include "CopyFlag.h"

#include "Timeline.h"

#include <QClipboard>
#include <QGuiApplication>

CopyFlag::CopyFlag(QObject *parent)
    : QObject(parent)
    , m_timeline(&Timeline::realTime())
{
}

void CopyFlag::copy(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    setCopied(true);
    m_timeline->after(ResetDelay, this, [this] { setCopied(false); });
}

void CopyFlag::setCopied(bool copied)
{
    // A repeat copy while still raised emits nothing here.
    if (m_copied == copied)
        return;
    m_copied = copied;
    Q_EMIT copiedChanged();
}
