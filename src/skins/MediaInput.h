#pragma once

#include "MediaFile.h"
#include "MediaHandles.h"

#include <QString>

#include <atomic>

// The one way the application opens a video for FFmpeg. The file must be a regular file, read
// through our own reader and only ever as MP4 or QuickTime: a text that FFmpeg would take for a
// playlist (concat, HLS) could otherwise name FIFOs that block for ever, or URLs that it would
// fetch. Nothing else is opened on the file's behalf (no nested files, no protocols). Setting the
// `cancelled` flag from another thread ends any step within FFmpeg at its next read or check.
class MediaInput
{
public:
    explicit MediaInput(const QString &path, const std::atomic<bool> *cancelled = nullptr);
    MediaInput(const MediaInput &) = delete;
    MediaInput &operator=(const MediaInput &) = delete;

    // Opens the file and reads its stream information; false with errorString() when it is
    // unreadable, no MP4 or QuickTime file, or the flag was set.
    bool open();
    AVFormatContext *format() const { return m_format.get(); }
    QString errorString() const { return m_error; }
    bool isCancelled() const;

private:
    static int readPacket(void *opaque, uint8_t *buffer, int size);
    static int64_t seekTo(void *opaque, int64_t offset, int whence);
    static int interrupted(void *opaque);
    bool fail(const QString &what, int errorCode);

    QString m_path;
    QString m_error;
    const std::atomic<bool> *m_cancelled;
    // Declared before the format, which reads through them until it is closed.
    MediaFile m_file;
    MediaHandles::IoContext m_io;
    MediaHandles::InputFormat m_format;
};
