#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// What views take from the desktop's look: the named colours and the system font by text style
// or by size and weight. One point of a layout is one logical pixel.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor yellow READ yellow CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor grey READ grey CONSTANT)
    Q_PROPERTY(QColor primaryText READ primaryText CONSTANT)
    Q_PROPERTY(QColor secondaryText READ secondaryText CONSTANT)
    Q_PROPERTY(QColor separator READ separator CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString monospaceFontFamily READ monospaceFontFamily CONSTANT)

public:
    using QObject::QObject;

    QColor green() const;
    QColor blue() const;
    QColor yellow() const;
    QColor purple() const;
    QColor red() const;
    QColor orange() const;
    QColor grey() const;
    QColor primaryText() const;
    QColor secondaryText() const;
    QColor separator() const;
    QString fontFamily() const;
    QString monospaceFontFamily() const;

    // "largeTitle", "title", "title2", "title3", "headline", "subheadline", "body", "callout",
    // "footnote", "caption", "caption2"; an unknown style gives the body font.
    Q_INVOKABLE QFont font(const QString &textStyle) const;
    // "System font size N" at the given weight (QFont::Weight values, as Font.Medium in QML).
    Q_INVOKABLE QFont systemFont(qreal pixelSize, int weight = QFont::Normal) const;
    Q_INVOKABLE QFont monospacedFont(const QString &textStyle) const;
};
