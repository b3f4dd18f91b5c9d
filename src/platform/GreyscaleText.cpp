#include "GreyscaleText.h"

#include <QByteArray>
#include <QtGlobal>

#include <utility>

namespace {
const char *const AntialiasingVariable = "QSG_DISTANCEFIELD_ANTIALIASING";
bool s_applied = false;
} // namespace

void GreyscaleText::apply()
{
    // A choice made in the environment, to compare or for a screen that wants it, is kept.
    if (qEnvironmentVariableIsSet(AntialiasingVariable))
        return;
    qputenv(AntialiasingVariable, QByteArrayLiteral("gray"));
    s_applied = true;
}

void GreyscaleText::withdraw()
{
    if (std::exchange(s_applied, false))
        qunsetenv(AntialiasingVariable);
}
