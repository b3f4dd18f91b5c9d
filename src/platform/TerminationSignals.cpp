/*
 * Installs one handler for SIGTERM, SIGINT and SIGHUP that writes the signal's number as a single
 * byte into a non-blocking socket pair, and a QSocketNotifier on the other end wakes the event
 * loop so that drain reads every waiting byte and emits received once for each. The socket pair is
 * file-scope state, which is why only one instance may exist at a time.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // write may change errno while the interrupted code is in the middle of reading it.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // Only async-signal-safe calls here; a full socket just loses a repeated signal.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &number, 1);
    errno = savedErrno;
}

void handleWith(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : handledSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    // On failure no handler is installed and m_notifier stays null, so the signals keep their
    // default action and the destructor does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    handleWith(onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // The handlers are reset before the ends are closed, so a signal arriving now cannot write to
    // a closed or reused descriptor.
    handleWith(SIG_DFL);
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::drain()
{
    unsigned char number = 0;
    // The socket is non-blocking, so read fails once it is empty and the loop stops instead of
    // waiting.
    while (::read(pipeEnds[1], &number, 1) == 1)
        Q_EMIT received(number);
}
