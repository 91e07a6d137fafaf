#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>

// HTTP/1.1 by hand over loopback: to send what no proper client would, and to see every byte
// of the answers.

// What came back on one connection.
struct RawExchange {
    QByteArray received;
    bool closedByServer = false;  // false: still open when the wait ran out
};

// Connects to 127.0.0.1:<port> (from `from`, another address of 127/8, when given), writes
// `request` (as far as the server takes it), and reads until the server closes the connection,
// for at most `waitMs`.
RawExchange exchange(quint16 port, const QByteArray &request, int waitMs,
                     const QHostAddress &from = {});

struct HttpAnswer {
    int status = 0;
    QHash<QByteArray, QByteArray> headers;  // by lower-case name
    QByteArray body;
};

// The answers at the start of `bytes`, in order, each body as long as its Content-Length says;
// the answers to HEAD requests, at the positions `headRequests` marks true, have none.
// Stops at the first incomplete answer.
QList<HttpAnswer> splitAnswers(const QByteArray &bytes, const QList<bool> &headRequests = {});
