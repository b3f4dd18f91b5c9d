#pragma once

#include <QQuickImageProvider>

// Draws the symbols of SymbolTable in the asked colours at the asked size, crisp at any scale.
// Ids are "<symbol>/<colour>" or "<symbol>/<colour>/<secondary colour>", colours as AARRGGBB hex.
class SymbolImageProvider : public QQuickImageProvider
{
public:
    static inline const QString providerId = QStringLiteral("symbol");

    SymbolImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The id for a symbol in the given colours; an invalid secondary colour leaves it out.
    static QString imageId(const QString &name, const QColor &color, const QColor &secondaryColor);
};
