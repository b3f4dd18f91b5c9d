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
    // Only when the session said it after the status file's last word: as sessions end, the
    // file may already hold a later status than what the remaining session wrote before.
    StatusManager::shared().setStatus(newest.status, MultiSessionManager::shared().statusWrittenNs(newest.sessionId));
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
