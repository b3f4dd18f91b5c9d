#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// How QML names a system symbol: Symbols.source("chevron.up", "white") gives an image source
// drawn by SymbolImageProvider, which the first use installs into the engine. Views use
// SymbolIcon rather than calling this themselves.
class Symbols : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Symbols *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // An unknown name draws nothing. For two-tone symbols `secondaryColor` is the shape's colour
    // and `color` the glyph's; left invalid, the glyph is white on a shape in `color`.
    Q_INVOKABLE QUrl source(const QString &name, const QColor &color,
                            const QColor &secondaryColor = QColor()) const;
    Q_INVOKABLE bool contains(const QString &name) const;

private:
    Symbols() = default;
};
