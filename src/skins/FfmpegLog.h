#pragma once

#include <QString>

// What FFmpeg says, as our messages need it.
namespace FfmpegLog {
QString errorText(int errorCode);
// Keeps FFmpeg's own chatter off the console; its errors reach us as return codes.
void quieten();
} // namespace FfmpegLog
