#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

// An answer as the handler gives it; HttpConnection adds the status line, Date, Content-Length
// and Connection, and leaves the body out for HEAD.
struct HttpResponse {
    int status = 200;
    QByteArray contentType;  // no Content-Type when empty
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;  // any other fields, as name and value
    bool close = false;  // close the connection once this answer is sent
};
