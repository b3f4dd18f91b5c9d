#pragma once

#include <QString>

// What FFmpeg says, as our messages need it.
namespace FfmpegLog {
// "<what>: <FFmpeg's text for errorCode>", as the media classes report a failed step.
QString failure(const QString &what, int errorCode);
// Keeps FFmpeg's own chatter off the console; its errors reach us as return codes.
void quieten();
} // namespace FfmpegLog
