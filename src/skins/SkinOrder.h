#pragma once

#include "Skin.h"

#include <QList>

// The library order of the application's own skins: "Default Cat" first, then by name.
class SkinOrder
{
public:
    // Names as Unicode text without locale or case folding: canonically equivalent names are
    // equal, others ordered by code points after NFC normalisation.
    static bool nameLess(const QString &a, const QString &b);
    static bool namesEqual(const QString &a, const QString &b);

    // A strict weak ordering: two skins named "Default Cat" are equivalent, so a stable sort
    // keeps their listing order.
    static bool comesBefore(const Skin &a, const Skin &b);

    // Stable sort into the library order.
    static void sort(QList<Skin> &skins);
};
