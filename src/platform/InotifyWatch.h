#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// One inotify watch on a file, a folder or an open descriptor ("/proc/self/fd/N" follows the inode
// that the descriptor refers to). Events are delivered on the thread that created the watch.
class InotifyWatch : public QObject
{
    Q_OBJECT

public:
    // Nullptr, with the system's reason in `error`, when inotify or the watch cannot be set up.
    static std::unique_ptr<InotifyWatch> create(const QString &path, quint32 mask, QString *error = nullptr);
    ~InotifyWatch() override;

    // The watched file or folder was deleted (or its file system unmounted): no event comes any
    // more, also when another is made under the same name.
    bool isGone() const { return m_gone; }

Q_SIGNALS:
    // Once per wake-up, after every pending event has been read: a burst of writes is one handling.
    void changed();

private:
    explicit InotifyWatch(int fd);
    void drain();

    int m_fd;
    QSocketNotifier *m_notifier;
    bool m_gone = false;
};
