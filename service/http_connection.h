#pragma once

#include "service/http_limits.h"
#include "service/http_request_head.h"
#include "service/http_responder.h"

#include <QObject>
#include <QTimer>
#include <chrono>

class QTcpSocket;

// One client connection of an HttpServer: reads request heads within the limits, hands each to
// the handler, writes the answers in the order the requests came (a pipelined request waits
// until the previous answer has gone out), and closes itself when a limit runs out, the client
// or an answer asks for it, or the server stops.
class HttpConnection : public QObject {
    Q_OBJECT

public:
    // Takes the socket, already connected, as its child.
    HttpConnection(QTcpSocket *socket, const HttpLimits &limits, const HttpHandler &handler,
                   QObject *parent = nullptr);
    ~HttpConnection() override;

    // Waiting for a request (or for the rest of one's head): nothing is being answered.
    bool isWaiting() const { return m_phase == Phase::waiting; }
    // Since when it has been waiting; only meaningful while it is.
    std::chrono::steady_clock::time_point waitingSince() const { return m_waitingSince; }

    // Closes now, dropping whatever is unsent.
    void abort();
    // Closes once the answer under way has been sent; at once when there is none.
    void closeWhenAnswered();

signals:
    // Once, when the connection has closed; it deletes itself afterwards.
    void closed(HttpConnection *connection);

private:
    friend class HttpResponder;
    enum class Phase { waiting, answering, sending, closing };
    enum class Timeout { none, idle, head, send };

    bool isAnswering(quint64 request) const;
    void respond(quint64 request, const HttpResponse &response);
    void readRequests();
    void refuse(int status);
    void send(const HttpResponse &response, bool keepAlive);
    void sent();
    void startWaiting();
    void closeGracefully();
    void arm(Timeout timeout);
    void timedOut();

    QTcpSocket *m_socket;
    const HttpLimits &m_limits;
    const HttpHandler &m_handler;
    Phase m_phase = Phase::waiting;
    QByteArray m_buffer;        // what has been read of the next request
    HttpRequestHead m_request;  // the one being answered
    quint64 m_requests = 0;     // how many have come
    bool m_closeWhenAnswered = false;
    bool m_reading = false;     // inside readRequests(), which an answer given at once returns to
    std::chrono::steady_clock::time_point m_waitingSince;
    QTimer m_timer;
    Timeout m_timeout = Timeout::none;
};
