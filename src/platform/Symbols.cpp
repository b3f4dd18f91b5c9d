/*
 * A QML singleton that installs the symbol image provider into its engine and builds image URLs
 * for symbol names.
 */
#include "Symbols.h"

#include "SymbolImageProvider.h"
#include "SymbolTable.h"

#include <QQmlEngine>

Symbols *Symbols::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    // Installs the provider only when the engine has none under this id; the engine then owns it.
    if (!qmlEngine->imageProvider(SymbolImageProvider::providerId))
        qmlEngine->addImageProvider(SymbolImageProvider::providerId, new SymbolImageProvider);
    return new Symbols;
}

QUrl Symbols::source(const QString &name, const QColor &color, const QColor &secondaryColor) const
{
    return QUrl(QStringLiteral("image://%1/%2").arg(SymbolImageProvider::providerId,
                                                    SymbolImageProvider::imageId(name, color, secondaryColor)));
}

bool Symbols::contains(const QString &name) const
{
    return SymbolTable::symbol(name).has_value();
}
