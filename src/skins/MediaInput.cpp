/*
 * Opens a video file for FFmpeg through a custom AVIO context that reads and seeks the already
 * opened file descriptor, with demuxing held to the QuickTime/MP4 demuxer and nested opens
 * refused. The static callbacks get the MediaInput back through FFmpeg's opaque pointer, so each
 * can check the shared cancellation flag. open() builds the IO context, then the format context,
 * then probes the stream information, and keeps the text of any failure through fail().
 */
#include "MediaInput.h"

#include "FfmpegLog.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Size of the buffer avio reads into through readPacket; it is allocated with av_malloc because
// the IO context takes it over.
constexpr int kIoBufferBytes = 64 * 1024;
// The demuxer that reads MP4 and QuickTime files, by the name FFmpeg lists it under.
constexpr const char *kQuickTimeDemuxer = "mov,mp4,m4a,3gp,3g2,mj2";


// A file that names other files or URLs gets none of them.
int refuseNestedOpen(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **)
{
    // Returning an error makes FFmpeg's attempt to open any further resource fail instead of
    // reading it.
    return AVERROR(EPERM);
}
} // namespace

// Refills avio's buffer and returns the bytes read, AVERROR_EOF at end of file, or an AVERROR made
// from errno. A set cancel flag ends the read with AVERROR_EXIT before the file is touched.
int MediaInput::readPacket(void *opaque, uint8_t *buffer, int size)
{
    const auto *input = static_cast<const MediaInput *>(opaque);
    if (input->isCancelled())
        return AVERROR_EXIT;
    // A read interrupted by a signal (EINTR) is retried, and any other failure is returned.
    for (;;) {
        const ssize_t got = ::read(input->m_file.descriptor(), buffer, size_t(size));
        if (got > 0)
            return int(got);
        // A zero-byte read means end of file, which avio expects as AVERROR_EOF.
        if (got == 0)
            return AVERROR_EOF;
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

// AVSEEK_SIZE asks only for the file size, which fstat answers without moving the offset.
int64_t MediaInput::seekTo(void *opaque, int64_t offset, int whence)
{
    const int fd = static_cast<const MediaInput *>(opaque)->m_file.descriptor();
    if (whence == AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? int64_t(info.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is a hint bit that lseek would reject, so it is cleared; for example
    // SEEK_SET|AVSEEK_FORCE becomes SEEK_SET.
    const off_t position = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : int64_t(position);
}

// FFmpeg polls this during blocking steps, and a nonzero answer makes it abort with AVERROR_EXIT.
int MediaInput::interrupted(void *opaque)
{
    return static_cast<const MediaInput *>(opaque)->isCancelled() ? 1 : 0;
}

MediaInput::MediaInput(const QString &path, const std::atomic<bool> *cancelled)
    : m_path(path)
    , m_cancelled(cancelled)
    , m_file(path)
{
    FfmpegLog::quieten();
}

bool MediaInput::isCancelled() const
{
    // A null flag means the input can never be cancelled. Relaxed ordering is used because only
    // the flag's own value is read.
    return m_cancelled && m_cancelled->load(std::memory_order_relaxed);
}

bool MediaInput::open()
{
    // MediaFile opens in the constructor, so its error text becomes this input's error.
    if (!m_file.isOpen()) {
        m_error = m_file.errorString();
        return false;
    }
    auto *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferBytes));
    // A write flag of 0 and no write callback make the context read-only. If the buffer could not
    // be allocated, no context is attempted.
    m_io.reset(buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, this, readPacket, nullptr, seekTo) : nullptr);
    if (!m_io) {
        // When avio_alloc_context fails, the buffer still belongs here and is freed; av_free also
        // accepts null.
        av_free(buffer);
        return fail(QStringLiteral("Could not open %1").arg(m_path), AVERROR(ENOMEM));
    }
    AVFormatContext *format = avformat_alloc_context();
    if (!format)
        return fail(QStringLiteral("Could not open %1").arg(m_path), AVERROR(ENOMEM));
    format->pb = m_io.get();
    // Custom IO tells FFmpeg not to close pb itself, because m_io owns it.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback = {interrupted, this};
    format->io_open = refuseNestedOpen;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "format_whitelist", kQuickTimeDemuxer, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    // The URL is null since all reading goes through pb. The mp4 format is forced, and the
    // whitelist keeps probing from switching demuxer. On failure FFmpeg frees the context, which
    // is why m_format takes it only on success.
    int result = avformat_open_input(&format, nullptr, av_find_input_format("mp4"), &options);
    // Any options FFmpeg did not use are left in the dictionary and are freed with it here.
    av_dict_free(&options);
    if (result < 0)
        return fail(QStringLiteral("Could not open %1").arg(m_path), result);
    m_format.reset(format);
    result = avformat_find_stream_info(m_format.get(), nullptr);
    if (result < 0)
        return fail(QStringLiteral("Could not read %1").arg(m_path), result);
    // A cancel during probing may not show up as an error, so the flag is checked once more; the
    // result is true only while it is still clear.
    return !isCancelled() || fail(QStringLiteral("Could not read %1").arg(m_path), AVERROR_EXIT);
}

bool MediaInput::fail(const QString &what, int errorCode)
{
    m_error = FfmpegLog::failure(what, errorCode);
    return false;
}
