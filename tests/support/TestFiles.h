#pragma once

#include <QByteArray>
#include <QString>

// File helpers for tests that play the part of the hook script.
namespace TestFiles {
// Truncates and rewrites the file in place, keeping its inode, as the hook script does.
void writeInPlace(const QString &path, const QByteArray &content);
// Writes a new file, making missing parent folders.
void write(const QString &path, const QByteArray &content);
} // namespace TestFiles
