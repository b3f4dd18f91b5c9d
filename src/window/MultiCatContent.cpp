#include "MultiCatContent.h"

#include "skins/SkinManager.h"
#include "status/MultiSessionManager.h"
#include "status/StatusManager.h"

void MultiCatContent::syncSingleSession(bool isSingle)
{
    if (!isSingle)
        return;
    const QList<SessionInstance> sessions = MultiSessionManager::shared().orderedInstances();
    if (sessions.isEmpty())
        return;
    const SessionInstance &newest = sessions.first();
    if (newest.selectedSkinId)
        SkinManager::shared().selectSkin(*newest.selectedSkinId);
    StatusManager::shared().setStatus(newest.status);
}

void MultiCatContent::startMonitoring()
{
    StatusManager::shared().startMonitoring();
    MultiSessionManager::shared().startMonitoring();
}

void MultiCatContent::setSessionSkin(const QString &sessionId, const QString &skinId)
{
    const QUuid id = QUuid::fromString(skinId);
    if (!id.isNull())
        MultiSessionManager::shared().setSkin(sessionId, id);
}
