#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so that a logout, a kill
// or Ctrl+C quits through the application's normal termination. The handler only writes the
// signal's number into a socket pair; everything else runs in the event loop.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; one instance at a time.
    explicit TerminationSignals(QObject *parent = nullptr);
    // Gives the three signals back their default handling.
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};
