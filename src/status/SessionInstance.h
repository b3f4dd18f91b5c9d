#pragma once

#include "ClaudeStatus.h"
#include "SessionStatusUpdate.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One running Claude Code session as the program keeps it, in memory only.
class SessionInstance
{
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QString sessionId MEMBER sessionId CONSTANT)
    Q_PROPERTY(Claude::Status status MEMBER status CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString cwd MEMBER cwd CONSTANT)
    Q_PROPERTY(QDateTime lastUpdate MEMBER lastUpdate CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)

public:
    QString sessionId;
    ClaudeStatus status = ClaudeStatus::Idle;
    QString title;
    QString cwd;
    QDateTime lastUpdate;
    std::optional<QString> transcriptPath;
    std::optional<QUuid> selectedSkinId;
    std::optional<int> sessionNumber;

    // None when the record's status is not one of the raw values: the file counts as absent.
    // A timestamp that is no ISO 8601 date-time with a zone gives `readTime`.
    static std::optional<SessionInstance> fromUpdate(const SessionStatusUpdate &update, const QDateTime &readTime);

    // Last path component of cwd; empty when cwd is. Sessions are numbered per folder name.
    QString folderName() const;
    // The folder name ("Session" when empty), with " (N)" from the second session of a folder on.
    QString displayName() const;

    bool operator==(const SessionInstance &other) const = default;
};

Q_DECLARE_METATYPE(SessionInstance)
