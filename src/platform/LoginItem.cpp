/*
 * Builds the entry by quoting the executable as an Exec argument and then escaping that as a
 * desktop entry value. It writes the entry through QSaveFile into the autostart folder, and
 * removal deletes the file at the same path. Both operations report failure as text through an
 * optional error pointer.
 */
#include "LoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// One quoted argument of an Exec line: inside double quotes, `"`, `` ` ``, `$` and `\` are
// escaped, and `%` is doubled so that it is not read as a field code.
QString quotedArgument(const QString &argument)
{
    QString quoted;
    // For example, /opt/a$b%c becomes "/opt/a\$b%%c".
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// The general escaping of a desktop entry value, applied after the Exec quoting.
QString escapedValue(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        // This runs after the quoting, so the backslashes it added are doubled here: \$ in the
        // argument becomes \\$ in the file.
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}
} // namespace

QString LoginItem::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/purrview.desktop");
}

QByteArray LoginItem::entryText(const QString &executable)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Purrview\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapedValue(quotedArgument(executable)))
        .toUtf8();
}

bool LoginItem::registerAtLogin(QString *error)
{
    const QString executable = QCoreApplication::applicationFilePath();
    // An empty path would write an Exec line that runs nothing.
    if (executable.isEmpty()) {
        setError(error, QStringLiteral("the path of the running program is unknown"));
        return false;
    }
    const QString path = entryPath();
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("cannot create the folder %1").arg(folder));
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that commit puts in place, so a failed step leaves any
    // earlier entry as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText(executable)) < 0 || !file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

bool LoginItem::unregisterAtLogin(QString *error)
{
    QFile file(entryPath());
    // exists() follows links, so a dangling link reads as absent; the isSymLink check makes sure
    // such a link is still removed.
    if (!QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isSymLink())
        return true;
    if (!file.remove()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}
