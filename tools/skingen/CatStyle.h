#pragma once

#include "skins/AnimationFormat.h"

#include <QColor>
#include <QString>
#include <QUuid>

#include <vector>

// The look of one bundled cat: its fur, eyes and markings, and the skin it ships as.
struct CatStyle
{
    QUuid id;
    QString name;
    AnimationFormat format = AnimationFormat::Mp4;
    QString accentHex;   // RRGGBB
    QColor fur;
    QColor marking;      // tabby stripes and tail tip
    QColor cream;        // muzzle, belly and paws
    QColor outline;
    QColor innerEar;
    QColor iris;
    QColor pupil;
    QColor nose;
    QColor whisker;
    bool stripes = false;
    bool socks = false;  // paws in the cream colour

    static std::vector<CatStyle> bundled();
};
