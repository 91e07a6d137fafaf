/*
 * Turns asynchronous signals into received() emissions: forward() writes one byte per signal, and
 * the notifier's lambda reads it back on the event loop. The pipe exists before the handlers are
 * installed and outlasts them.
 */
#include "core/termination_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// At file scope because a signal handler is passed no object to find them through.
int pipeEnds[2] = {-1, -1};

void forward(int signalNumber)
{
    const char byte = char(signalNumber);
    // Non-blocking: with the pipe full, the loop has a signal to read already.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent), m_signals(signalNumbers)
{
    if (::pipe(pipeEnds) != 0)
        qFatal("cannot make a pipe for signals");
    for (const int end : pipeEnds) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Empties the pipe, as several signals may be waiting; the non-blocking read fails once it
        // is empty, ending the loop.
        while (::read(pipeEnds[0], &byte, 1) == 1)
            emit received(byte);
    });
    struct sigaction action = {};
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : m_signals)
        sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // Handlers go first, so that none writes to a closed descriptor.
    for (const int signalNumber : m_signals)
        std::signal(signalNumber, SIG_DFL);
    delete m_notifier;
    for (int &end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}
