#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The record of one file of the sessions folder, as the hook script writes it.
struct SessionStatusUpdate
{
    QString sessionId;
    QString status;
    std::optional<QString> title;
    std::optional<QString> cwd;
    std::optional<QString> transcriptPath;
    QString timestamp;

    // One JSON object: "session_id", "status" and "timestamp" must be texts; "title", "cwd" and
    // "transcript_path" may be missing or null, but any other type fails the whole record.
    static std::optional<SessionStatusUpdate> fromJson(const QByteArray &data);
};
