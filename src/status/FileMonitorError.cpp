/*
 * Builds a readable failure message from the error's kind, path and system reason.
 */
#include "FileMonitorError.h"

QString FileMonitorError::description() const
{
    switch (kind) {
    case Kind::FileNotFound:
        return QStringLiteral("no file at %1").arg(path);
    case Kind::CannotOpenFile:
        return QStringLiteral("cannot open %1: %2").arg(path, reason);
    }
    // Reached only for a kind outside the enum; yields an empty text.
    return {};
}
