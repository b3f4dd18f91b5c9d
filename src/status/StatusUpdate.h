#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The record of status.json. `status` is meant to be a ClaudeStatus raw value but is not checked
// here; `timestamp` is the writer's text and is never parsed.
struct StatusUpdate
{
    QString status;
    QString timestamp;
    std::optional<QString> tool;
    std::optional<QString> session;

    // Strict decoding: one JSON object, "status" and "timestamp" texts, "tool" and "session" texts,
    // null or absent; any other shape gives nothing. Other keys are ignored.
    static std::optional<StatusUpdate> fromJson(const QByteArray &data);
};
