#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads small files that other programs write. Only regular files are read, never blocking
// (a FIFO or a device in their place must not hang the main thread), and only up to a limit.
class BoundedFileReader
{
public:
    // The whole file, or nothing when it is missing, not a regular file, unreadable or larger than maxBytes.
    static std::optional<QByteArray> read(const QString &path, qint64 maxBytes);

    // The whole content of an open descriptor from offset 0, under the same rules.
    static std::optional<QByteArray> readDescriptor(int fd, qint64 maxBytes);
};
