#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class Timeline;

// The "Copied!" state of one copy button. It lives with the view that presents the button, so a
// sheet closed and reopened within the delay still shows "Copied!". Every copy schedules its own
// reset, which is never cancelled: a second copy 1.5 s after the first turns back at 2.0 s.
class CopyFlag : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    static constexpr std::chrono::milliseconds ResetDelay{2000};

    explicit CopyFlag(QObject *parent = nullptr);

    bool copied() const { return m_copied; }
    void setTimeline(Timeline &timeline) { m_timeline = &timeline; }

    // Replaces the clipboard's content with `text` alone and shows "Copied!" for the delay.
    Q_INVOKABLE void copy(const QString &text);

Q_SIGNALS:
    void copiedChanged();

private:
    void setCopied(bool copied);

    bool m_copied = false;
    Timeline *m_timeline;
};
