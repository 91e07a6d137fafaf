#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// A request's head as the server routes it: its method, the path and query of its target, and
// whether the connection may stay open after the answer.
struct HttpRequestHead {
    QByteArray method;  // as sent: "GET", "HEAD", ...
    QByteArray path;    // the target before "?": always begins with "/"
    QByteArray query;   // the target after "?", without it; empty when there is none
    int minorVersion = 1;  // HTTP/1.<minorVersion>
    bool keepAlive = true;
};

// What the start of a connection's buffer holds.
struct HttpHeadParse {
    enum class State {
        incomplete,  // the head has not fully arrived: read more
        complete,    // `head` is the request, and its head took the first `size` bytes
        refused,     // answer `status` and close the connection without reading further
    };

    State state = State::incomplete;
    HttpRequestHead head;
    qsizetype size = 0;
    int status = 0;
};

// Reads one request head (request line, header fields, empty line) from the start of `buffer`,
// of at most `maxSize` bytes. Strict, so that no proxy in front can read a different request
// from the same bytes: lines end in CRLF only; an origin-form target; HTTP/1.0 or 1.1 (505 for
// other versions); header names as tokens, with no space before the colon, no folded lines and
// no control characters in values; HTTP/1.1 needs exactly one Host. These routes take no body:
// any Transfer-Encoding, or more than one Content-Length, is refused with 400, and a
// Content-Length other than 0 with 413. A head past `maxSize` is refused with 414 while its
// request line is unfinished, else with 431. Empty lines before the request line are skipped.
HttpHeadParse parseRequestHead(QByteArrayView buffer, qsizetype maxSize);
