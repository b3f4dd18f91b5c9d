/*
 * Runs env -0 in a child process and parses its NUL-separated NAME=value output into a
 * QProcessEnvironment, giving what a program started now would inherit.
 */
#include "ChildEnvironment.h"

#include <QProcess>

namespace ChildEnvironment {

QProcessEnvironment now()
{
    QProcess child;
    child.start(QStringLiteral("env"), {QStringLiteral("-0")});
    child.waitForFinished();
    QProcessEnvironment environment;
    for (const QByteArray &entry : child.readAllStandardOutput().split('\0')) {
        const qsizetype equals = entry.indexOf('=');
        // equals > 0 skips the empty piece after the final NUL and any entry without a name.
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(entry.left(equals)), QString::fromLocal8Bit(entry.mid(equals + 1)));
    }
    return environment;
}

} // namespace ChildEnvironment
