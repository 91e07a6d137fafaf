#pragma once

#include "service/http_request_head.h"
#include "service/http_response.h"

#include <QPointer>
#include <functional>

class HttpConnection;

// The way back to the client of one request: answers it once, at once or later. A client that
// has gone, or a responder already used, is never written to.
class HttpResponder {
public:
    // Whether the client still waits for this answer.
    bool isWaiting() const;

    // Sends the answer if the client still waits for it; nothing otherwise.
    void respond(const HttpResponse &response);

private:
    friend class HttpConnection;
    HttpResponder(HttpConnection *connection, quint64 request);

    QPointer<HttpConnection> m_connection;
    quint64 m_request;  // the connection's count of requests when this one came
};

// Called for every request whose head is well-formed; must answer through the responder,
// at once or later.
using HttpHandler = std::function<void(const HttpRequestHead &, HttpResponder)>;
