#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The one table from the system symbol names that views use ("chevron.up", "cat") to the SVG
// files in the resources that draw them. A two-tone symbol is drawn as a shape in the secondary
// colour with a smaller glyph in the primary colour on top.
class SymbolTable
{
public:
    struct Symbol
    {
        QString file;
        // Set for two-tone symbols: the glyph drawn over `file` at `glyphScale` of its size.
        QString glyphFile;
        qreal glyphScale = 1.0;
    };

    static std::optional<Symbol> symbol(const QString &name);
    static QStringList names();
    // The resource path of one of the table's SVG files.
    static QString resourcePath(const QString &file);
};
