#pragma once

#include <QString>

// The program's diagnostic lines ("✅ ...", "⚠️ ...", "❌ ...") on standard output, from any thread.
namespace Console {
void printLine(const QString &line);
} // namespace Console
