#pragma once

#include "Mp4Encoder.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTest>

namespace VideoClips {
// An H.264 clip of solid 64x64 frames at 30 fps: `first` for the first half, then `second`.
inline void write(const QString &path, QColor first, QColor second, int frames = 12)
{
    Mp4Encoder encoder(path);
    QVERIFY2(encoder.open(64, 64, 30), qPrintable(encoder.errorString()));
    for (int i = 0; i < frames; ++i) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(i < frames / 2 ? first : second);
        QVERIFY(encoder.addImage(image));
    }
    QVERIFY(encoder.finish());
}
} // namespace VideoClips
