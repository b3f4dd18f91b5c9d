#pragma once

#include <QString>

// The media import's diagnostics: one line per event on standard output, from any thread.
namespace MediaConsole {
void print(const QString &line);
QString averrorText(int errorCode);
// Keeps FFmpeg's own chatter off the console; its errors reach us as return codes.
void quietenLibraries();
} // namespace MediaConsole
