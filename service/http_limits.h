#pragma once

#include <QtGlobal>
#include <chrono>

// What one HttpServer lets a client hold: memory, time and connections. Every connection costs
// at most twice maxHeadSize of buffered input (Qt's buffer and the head being read), and its
// answers only while the client takes them.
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
    // Connections open at once. A new one past it takes the place of the connection that has
    // waited longest for a request; when every one is being answered, it is closed at once.
    int maxConnections = 512;
    // Connections the system completes and holds for the server before it accepts them.
    int listenBacklog = 1024;
};
