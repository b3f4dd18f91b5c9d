/*
 * Works out a tile's skin from its selected id, else the library's current skin, again on every
 * library change and every new selection, and signals skinChanged only when the result differs.
 */
#include "TileSkin.h"

#include "skins/HexColor.h"
#include "skins/SkinManager.h"

TileSkin::TileSkin(QObject *parent)
    : QObject(parent)
{
    SkinManager &library = SkinManager::shared();
    connect(&library, &SkinManager::currentSkinChanged, this, &TileSkin::update);
    connect(&library, &SkinManager::availableSkinsChanged, this, &TileSkin::update);
    // Worked out at once, so the properties hold a skin from construction.
    update();
}

void TileSkin::setSelectedSkinId(const QString &id)
{
    if (m_selectedSkinId == id)
        return;
    m_selectedSkinId = id;
    Q_EMIT selectedSkinIdChanged();
    update();
}

QColor TileSkin::accentColor() const
{
    if (!m_skin.accentColorHex)
        return QColor::fromRgbF(0.25, 0.25, 0.25);
    return HexColor::fromHex(*m_skin.accentColorHex);
}

StateAnimation TileSkin::animationFor(Claude::Status status) const
{
    return SkinManager::shared().stateAnimation(m_skin, status);
}

void TileSkin::update()
{
    const SkinManager &library = SkinManager::shared();
    // An empty id, or one the library has no skin for, falls back to the current skin.
    const std::optional<Skin> own = m_selectedSkinId.isEmpty()
                                        ? std::nullopt
                                        : library.getSkin(QUuid::fromString(m_selectedSkinId));
    const Skin next = own.value_or(library.currentSkin());
    // Equal skins emit nothing, so views do not reload their clip.
    if (next == m_skin)
        return;
    m_skin = next;
    Q_EMIT skinChanged();
}
