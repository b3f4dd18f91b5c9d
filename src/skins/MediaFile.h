#pragma once

#include <QString>

#include <optional>

// Opens the files that a user chose for a skin. Only regular files are opened, and the open
// never blocks: a FIFO or a device in their place would hang the import (and, through the
// thread pool, the application's exit).
class MediaFile
{
public:
    // Opens `path` for reading; isOpen() tells whether it worked, errorString() why not.
    explicit MediaFile(const QString &path);
    ~MediaFile();
    MediaFile(const MediaFile &) = delete;
    MediaFile &operator=(const MediaFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    qint64 size() const { return m_size; }
    QString errorString() const { return m_error; }
    // Hands the descriptor to a library that closes it itself.
    int release();

    // Copies a regular file byte for byte to `destination`, which must not exist; a partial
    // copy is removed. On failure, the reason in the user's words (naming only the source's file,
    // which the user chose); the paths go to the console.
    static std::optional<QString> copy(const QString &source, const QString &destination);
    // The same over a file at `destination`, which is removed first; nothing to do when both are
    // the same file.
    static std::optional<QString> copyReplacing(const QString &source, const QString &destination);

private:
    int m_fd = -1;
    qint64 m_size = 0;
    QString m_error;
};
