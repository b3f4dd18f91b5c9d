#pragma once

#include <QColor>

// The named colours of the desktop's palette, fixed once so that every view and the tray icon
// agree. Chosen to read on light and dark backgrounds alike.
namespace SystemColor {
inline QColor green() { return QColor(0x34, 0xC7, 0x59); }
inline QColor blue() { return QColor(0x00, 0x7A, 0xFF); }
inline QColor yellow() { return QColor(0xFF, 0xCC, 0x00); }
inline QColor purple() { return QColor(0xAF, 0x52, 0xDE); }
inline QColor red() { return QColor(0xFF, 0x3B, 0x30); }
inline QColor orange() { return QColor(0xFF, 0x95, 0x00); }
inline QColor grey() { return QColor(0x8E, 0x8E, 0x93); }
// Text and lines on the light background of ordinary windows.
inline QColor primaryText() { return QColor(0x1C, 0x1C, 0x1E); }
inline QColor secondaryText() { return QColor(0x3C, 0x3C, 0x43, 0x99); }
inline QColor separator() { return QColor(0x3C, 0x3C, 0x43, 0x4A); }
} // namespace SystemColor
