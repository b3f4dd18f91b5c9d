#include "ImmediateUpdates.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace {
const char *const DelayVariable = "QT_QPA_UPDATE_IDLE_TIME";
bool s_applied = false;
} // namespace

void ImmediateUpdates::apply()
{
    if (qEnvironmentVariableIsSet(DelayVariable))
        return;
    qputenv(DelayVariable, QByteArrayLiteral("0"));
    s_applied = true;
}

void ImmediateUpdates::withdrawAfterFirstUpdate(QCoreApplication &application)
{
    if (s_applied)
        application.installEventFilter(new ImmediateUpdates(&application));
}

void ImmediateUpdates::withdraw()
{
    if (std::exchange(s_applied, false))
        qunsetenv(DelayVariable);
}

bool ImmediateUpdates::eventFilter(QObject *watched, QEvent *event)
{
    // An update is delivered only after a window asked for it, which is when the delay was read.
    if (event->type() == QEvent::UpdateRequest) {
        withdraw();
        deleteLater();
        parent()->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}
