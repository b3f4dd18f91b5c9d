#pragma once

#include <QList>

// The floating window's sizes: the steps behind the "−" and "+" buttons, one of which the settings
// store always holds.
namespace WindowSizes {
inline const QList<double> steps = {150, 200, 300, 400};

// The step nearest to `size` (the smaller of two as near), the default step for no number: what a
// stored size, written by hand or by another version, is shown at.
double nearestStep(double size);
} // namespace WindowSizes
