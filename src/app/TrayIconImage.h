#pragma once

#include "connection/InstallationStatus.h"

#include <QColor>
#include <QIcon>
#include <QImage>

// The tray's cat with a dot in the colour of the connection to Claude Code. The cat is white with a
// thin dark outline, so it reads on light and dark panels alike.
class TrayIconImage
{
public:
    static constexpr int Side = 20;

    // The 20 x 20 point image at `scale` device pixels per point.
    static QImage draw(InstallationStatus status, qreal scale = 1.0);
    // The image at the usual scales.
    static QIcon icon(InstallationStatus status);
};
