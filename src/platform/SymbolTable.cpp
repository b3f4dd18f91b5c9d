/*
 * Maps view-facing symbol names to SVG file stems in the resources. One function-local table is
 * built on first use, and C++ makes that initialisation thread-safe. symbol() looks up a name and
 * returns a copy of its entry, or nothing for an unknown name. resourcePath() turns a stem into
 * the resource path of its SVG.
 */
#include "SymbolTable.h"

#include <QHash>

namespace {
// Single-tone entry: no glyph file, and a glyph scale of 1.0 that has no effect.
SymbolTable::Symbol plain(const QString &file)
{
    return SymbolTable::Symbol{file, QString(), 1.0};
}

const QHash<QString, SymbolTable::Symbol> &table()
{
    // Several names can share one file, as "cat" and "cat.fill" both draw "cat".
    // "xmark.circle.fill" is the only two-tone entry: a filled circle with the x glyph at half its
    // size on top. Names are case-sensitive keys and must match exactly.
    static const QHash<QString, SymbolTable::Symbol> symbols = {
        {QStringLiteral("arrow.clockwise.circle.fill"), plain(QStringLiteral("arrow-clockwise"))},
        {QStringLiteral("arrow.down.circle"), plain(QStringLiteral("arrow-down-circle"))},
        {QStringLiteral("arrow.triangle.2.circlepath"), plain(QStringLiteral("arrow-repeat"))},
        {QStringLiteral("arrow.up.doc.fill"), plain(QStringLiteral("file-earmark-arrow-up-fill"))},
        {QStringLiteral("arrow.up.left.and.arrow.down.right"), plain(QStringLiteral("arrows-angle-expand"))},
        {QStringLiteral("cat"), plain(QStringLiteral("cat"))},
        {QStringLiteral("cat.fill"), plain(QStringLiteral("cat"))},
        {QStringLiteral("checkmark"), plain(QStringLiteral("check-lg"))},
        {QStringLiteral("checkmark.circle"), plain(QStringLiteral("check-circle"))},
        {QStringLiteral("checkmark.circle.fill"), plain(QStringLiteral("check-circle-fill"))},
        {QStringLiteral("chevron.down"), plain(QStringLiteral("chevron-down"))},
        {QStringLiteral("chevron.up"), plain(QStringLiteral("chevron-up"))},
        {QStringLiteral("cube"), plain(QStringLiteral("box"))},
        {QStringLiteral("doc.on.doc"), plain(QStringLiteral("files"))},
        {QStringLiteral("envelope.fill"), plain(QStringLiteral("envelope-fill"))},
        {QStringLiteral("exclamationmark.triangle.fill"), plain(QStringLiteral("exclamation-triangle-fill"))},
        {QStringLiteral("gearshape"), plain(QStringLiteral("gear"))},
        {QStringLiteral("globe"), plain(QStringLiteral("globe"))},
        {QStringLiteral("hammer"), plain(QStringLiteral("hammer"))},
        {QStringLiteral("hand.raised"), plain(QStringLiteral("hand-index"))},
        {QStringLiteral("info.circle"), plain(QStringLiteral("info-circle"))},
        {QStringLiteral("info.circle.fill"), plain(QStringLiteral("info-circle-fill"))},
        {QStringLiteral("link.circle.fill"), plain(QStringLiteral("link-45deg"))},
        {QStringLiteral("list.bullet"), plain(QStringLiteral("list-ul"))},
        {QStringLiteral("minus.circle.fill"), plain(QStringLiteral("dash-circle-fill"))},
        {QStringLiteral("moon.zzz"), plain(QStringLiteral("moon"))},
        {QStringLiteral("paintbrush"), plain(QStringLiteral("brush"))},
        {QStringLiteral("photo"), plain(QStringLiteral("image"))},
        {QStringLiteral("plus.circle"), plain(QStringLiteral("plus-circle"))},
        {QStringLiteral("plus.circle.fill"), plain(QStringLiteral("plus-circle-fill"))},
        {QStringLiteral("rectangle.split.1x2"), plain(QStringLiteral("view-stacked"))},
        {QStringLiteral("rectangle.split.3x1"), plain(QStringLiteral("layout-three-columns"))},
        {QStringLiteral("star"), plain(QStringLiteral("star"))},
        {QStringLiteral("star.fill"), plain(QStringLiteral("star-fill"))},
        {QStringLiteral("trash"), plain(QStringLiteral("trash"))},
        {QStringLiteral("wrench.and.screwdriver"), plain(QStringLiteral("tools"))},
        {QStringLiteral("xmark"), plain(QStringLiteral("x-lg"))},
        {QStringLiteral("xmark.circle.fill"), SymbolTable::Symbol{QStringLiteral("circle-fill"), QStringLiteral("x-lg"), 0.5}},
        {QStringLiteral("xmark.octagon.fill"), plain(QStringLiteral("x-octagon-fill"))},
    };
    return symbols;
}
} // namespace

// A name missing from the table gives nullopt, and the image provider then returns a transparent
// image.
std::optional<SymbolTable::Symbol> SymbolTable::symbol(const QString &name)
{
    const auto found = table().constFind(name);
    if (found == table().constEnd())
        return std::nullopt;
    return *found;
}

QStringList SymbolTable::names()
{
    // QHash keys come in no fixed order, so anyone who needs a stable list must sort it.
    return table().keys();
}

QString SymbolTable::resourcePath(const QString &file)
{
    // "chevron-up" becomes the path of chevron-up.svg in the symbols folder of the resources; the
    // file stem must not carry the extension.
    return QStringLiteral(":/purrview/symbols/%1.svg").arg(file);
}
