#pragma once

#include <QString>

// Starting the application when the user logs in, as an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/purrview.desktop) that runs the current executable.
class LoginItem
{
public:
    // Writes the entry atomically. False, with the reason in `error`, when it cannot be written.
    static bool registerAtLogin(QString *error = nullptr);
    // Removes the entry; an entry that is not there counts as removed.
    static bool unregisterAtLogin(QString *error = nullptr);

    static QString entryPath();
    // The entry's text for an executable path, quoted as desktop entries require.
    static QByteArray entryText(const QString &executable);
};
