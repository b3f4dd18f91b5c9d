#pragma once

#include <QObject>
#include <QString>

// In-process notifications without payload, delivered synchronously on the posting thread.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    static inline const QString HookStatusChanged = QStringLiteral("HookStatusChanged");
    static inline const QString OpenSkinCreator = QStringLiteral("OpenSkinCreator");
    static inline const QString WindowSizeChanged = QStringLiteral("WindowSizeChanged");
    static inline const QString LayoutModeChanged = QStringLiteral("LayoutModeChanged");
    static inline const QString CompactModeChanged = QStringLiteral("CompactModeChanged");

    static NotificationCenter &shared();

    void post(const QString &name);

Q_SIGNALS:
    void posted(const QString &name);

private:
    NotificationCenter() = default;
};
