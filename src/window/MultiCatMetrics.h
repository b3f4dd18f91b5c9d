#pragma once

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The lengths and choices of the multi-cat window: the settings of a session tile by its size,
// the content size of each layout, and the layouts that the toolbar offers. Layouts are named by
// their raw values ("horizontalBar", "verticalStack", "list").
class MultiCatMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The toolbar strip below the layouts: a frame of 34 and an inset of 6.
    static constexpr double toolbarHeight = 34;
    static constexpr double toolbarInset = 6;

    using QObject::QObject;

    Q_INVOKABLE static double tileGap(double size) { return size >= 100 ? 6 : 4; }
    Q_INVOKABLE static double tileCornerRadius(double size);
    Q_INVOKABLE static bool tileHasSkinButton(double size) { return size >= 80; }
    Q_INVOKABLE static double removeSymbolSize(double size) { return size >= 100 ? 16 : 12; }
    Q_INVOKABLE static bool tileHasLabels(double size) { return size >= 60; }
    Q_INVOKABLE static double nameFontSize(double size);
    Q_INVOKABLE static double folderFontSize(double size) { return size >= 150 ? 10 : 8; }
    // The session name over the bottom edge of a tile in the horizontal and vertical layouts.
    Q_INVOKABLE static double captionFontSize(double size);
    // The halo behind a caption of `caption`'s colour: black or white, whichever it stands out
    // from more, so that a name reads over any cat, an orange one in its orange included.
    Q_INVOKABLE static QColor captionHalo(const QColor &caption);

    // The size of the multi-cat content for `count` sessions at window size `size`.
    Q_INVOKABLE static QSizeF contentSize(const QString &layout, double size, int count);
    // The toolbar's layout buttons, in order; a list window snapped to a side offers the stack.
    Q_INVOKABLE static QStringList toolbarLayoutModes(const QString &layout, bool snappedToSide);
};
