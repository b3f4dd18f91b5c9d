#pragma once

#include <QByteArray>
#include <QString>

// Writes the small files of our data folder, which dev containers share with the host: never
// through a symbolic link, never into a file that has a second name elsewhere (a hard link), never
// blocking on a FIFO or a device, and in place, keeping the inode that the status watcher follows.
class InPlaceFileWriter
{
public:
    enum class Target {
        Existing, // only a file that is there already
        New, // only a file that is not there yet
        ExistingOrNew,
    };

    // Replaces the file's content with `data`. False, touching nothing, when the file is not of
    // the kind `target` asks, is a link, not a regular file, or has more than one name; also
    // false when the write fails.
    static bool write(const QString &path, const QByteArray &data, Target target);
};
