#pragma once

#include "ClaudeStatus.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// One applied status, kept in memory by StatusManager only. `timestamp` is when it was applied,
// not the writer's text.
struct StatusHistoryItem
{
    QUuid id;
    ClaudeStatus status;
    QDateTime timestamp;
    std::optional<QString> tool;

    static StatusHistoryItem make(ClaudeStatus status, const QDateTime &appliedAt, const std::optional<QString> &tool)
    {
        return {QUuid::createUuid(), status, appliedAt, tool};
    }
};
