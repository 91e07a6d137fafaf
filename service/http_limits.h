#pragma once

#include <QtGlobal>
#include <algorithm>
#include <chrono>

// What one HttpServer lets a client hold: memory, time and connections. Every connection costs
// at most maxHeadSize of buffered input, one answer at a time, and at most about maxUnsent of
// the system's memory for it while the client is slow to take it.
struct HttpLimits {
    // Request line and header fields together.
    qsizetype maxHeadSize = 8 * 1024;
    // A connection waiting for its first request, or for the next one on a kept-alive
    // connection, is closed after this long without a byte.
    std::chrono::milliseconds idleTimeout{5000};
    // From a request's first byte to the end of its head; past it, 408 and the connection closes.
    std::chrono::milliseconds headTimeout{10000};
    // An answer the client stops taking is dropped, with the connection, after this long
    // without progress.
    std::chrono::milliseconds sendTimeout{10000};
    // Bytes of answers the system holds unsent for one connection (TCP_NOTSENT_LOWAT): the rest
    // of an answer waits in the server's own copy, shared by all who ask for it, and the next
    // pipelined request is answered only once the previous answer is down to this.
    int maxUnsent = 64 * 1024;
    // Connections open at once. A new one past it takes the place of the connection that has
    // waited longest for a request; when every one is being answered, that of a client holding
    // more than its share that has gone longest without taking a byte, unless the newcomer's
    // client holds its share already; else the newcomer is closed at once.
    int maxConnections = 512;
    // Connections the system completes and holds for the server before it accepts them.
    int listenBacklog = 1024;

    // A client's share of the connections: one address (an IPv6 client's /64 network) may hold
    // more only while nobody else needs them, as a proxy in front holds them all.
    int addressShare() const { return std::max(1, maxConnections / 4); }
};
