#include "GreyscaleText.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
const char *const AntialiasingVariable = "QSG_DISTANCEFIELD_ANTIALIASING";
} // namespace

void GreyscaleText::apply()
{
    // A choice made in the environment, to compare or for a screen that wants it, is kept.
    if (!qEnvironmentVariableIsSet(AntialiasingVariable))
        qputenv(AntialiasingVariable, QByteArrayLiteral("gray"));
}
