/*
 * Turns FFmpeg error codes into readable messages, and lowers FFmpeg's logging to fatal errors
 * once per process.
 */
#include "FfmpegLog.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

namespace FfmpegLog {

QString failure(const QString &what, int errorCode)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(errorCode, text, sizeof text);
    return what + QStringLiteral(": ") + QString::fromUtf8(text);
}

void quieten()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

} // namespace FfmpegLog
