#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// How a second start reaches the running copy: a local socket ("purrview.socket") in the user's
// private runtime folder. The running copy listens and, asked to, tells the application to show
// its window; that is the way back to a window hidden where no tray gives one.
class RunningCopyChannel : public QObject
{
    Q_OBJECT

public:
    explicit RunningCopyChannel(QString path = defaultPath(), QObject *parent = nullptr);
    ~RunningCopyChannel() override;

    static QString defaultPath();

    // Starts listening; only the holder of the one-copy lock may, as it replaces what a copy
    // that died left behind. False when the socket cannot be made.
    bool listen();

    // From a second start: asks the copy listening at `path` to show its window. True once that
    // copy has answered.
    static bool requestShow(const QString &path = defaultPath(), int timeoutMs = 3000);

Q_SIGNALS:
    void showRequested();

private:
    void onNewConnection();

    QString m_path;
    QLocalServer *m_server = nullptr;
};
