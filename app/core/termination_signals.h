#pragma once

#include <QObject>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

// Signals that ask a process to end (SIGTERM at logout or shutdown, SIGINT from a terminal,
// SIGHUP when the terminal goes) delivered as a Qt signal on the event loop, so that the
// process ends in order instead of being cut off: the handler only writes the signal's number
// to a pipe the loop watches. One instance per process; the default actions come back when it
// goes.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    std::vector<int> m_signals;
    QSocketNotifier *m_notifier = nullptr;
};
