/*
 * Finds the home folder from HOME, then from the user's password entry, and finally falls back to
 * the root folder.
 */
#include "HomeFolder.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

QString HomeFolder::path()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *account = ::getpwuid(::getuid());
    return account ? QFile::decodeName(account->pw_dir) : QDir::rootPath();
}

void HomeFolder::exportIfUnset()
{
    // HOME is set only when missing or empty, to whatever path found.
    if (qEnvironmentVariable("HOME").isEmpty())
        qputenv("HOME", QFile::encodeName(path()));
}
