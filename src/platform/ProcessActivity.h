#pragma once

#include <QString>

// Keeps the session from going idle (screen blank, idle suspend) while it lives, through a logind
// idle inhibitor. Without a system bus it says so once and does nothing.
class ProcessActivity
{
public:
    explicit ProcessActivity(const QString &reason);
    ~ProcessActivity();

    ProcessActivity(const ProcessActivity &) = delete;
    ProcessActivity &operator=(const ProcessActivity &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
