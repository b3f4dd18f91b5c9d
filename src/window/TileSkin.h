#pragma once

#include "skins/Skin.h"
#include "skins/StateAnimation.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The skin that a session's tile shows: the session's own skin while the library has it, else the
// current skin, followed as it changes. Worked out again whenever the library changes, so a tile
// never plays a deleted skin or the old current skin's clip.
class TileSkin : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedSkinId READ selectedSkinId WRITE setSelectedSkinId NOTIFY selectedSkinIdChanged)
    Q_PROPERTY(Skin skin READ skin NOTIFY skinChanged)
    Q_PROPERTY(QString skinId READ skinId NOTIFY skinChanged)
    Q_PROPERTY(QString animationFormat READ animationFormat NOTIFY skinChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY skinChanged)

public:
    explicit TileSkin(QObject *parent = nullptr);

    QString selectedSkinId() const { return m_selectedSkinId; }
    void setSelectedSkinId(const QString &id);
    Skin skin() const { return m_skin; }
    QString skinId() const { return m_skin.idText(); }
    QString animationFormat() const { return m_skin.animationFormatText(); }
    // The skin's accent colour, or a dark grey when it has none.
    QColor accentColor() const;

    // The animation of `status` in the tile's skin, its file and format together.
    Q_INVOKABLE StateAnimation animationFor(Claude::Status status) const;

Q_SIGNALS:
    void selectedSkinIdChanged();
    void skinChanged();

private:
    void update();

    QString m_selectedSkinId;
    Skin m_skin;
};
