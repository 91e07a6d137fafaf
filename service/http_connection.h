#pragma once

#include "service/http_limits.h"
#include "service/http_request_head.h"
#include "service/http_responder.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

// One client connection of an HttpServer: reads request heads within the limits, hands each to
// the handler, writes the answers in the order the requests came (a pipelined request waits
// until the previous answer has mostly gone out), and closes itself when a limit runs out, the
// client or an answer asks for it, or the server stops.
//
// It works on the socket's descriptor itself, where QTcpSocket would close the connection as
// soon as the client closes its sending side: that only means "no more requests", and the
// requests already sent are answered before the connection closes.
class HttpConnection : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    // Takes the descriptor of a connected socket; `client` is the address it counts against.
    HttpConnection(int descriptor, const QHostAddress &client, const HttpLimits &limits,
                   const HttpHandler &handler, QObject *parent = nullptr);
    ~HttpConnection() override;

    QHostAddress client() const { return m_client; }
    // Waiting for a request (or for the rest of one's head): nothing is being answered.
    bool isWaiting() const { return m_phase == Phase::waiting; }
    // Since when it has been waiting; only meaningful while it is.
    Clock::time_point waitingSince() const { return m_waitingSince; }
    // When the client last took bytes of an answer (or connected).
    Clock::time_point lastProgress() const { return m_lastProgress; }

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
    void receive();
    void updateReading();
    void readRequests();
    void refuse(int status);
    void send(const HttpResponse &response, bool keepAlive);
    void writeOut();
    void startWaiting();
    void closeGracefully();
    void finish();
    void arm(Timeout timeout);
    void timedOut();

    int m_descriptor;
    QHostAddress m_client;
    const HttpLimits &m_limits;
    const HttpHandler &m_handler;
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
    Phase m_phase = Phase::waiting;
    QByteArray m_buffer;        // what has been read of the next requests
    bool m_inputEnded = false;  // the client sends no more
    QList<QByteArray> m_unsent; // the answer's parts not yet given to the system
    qsizetype m_sentOfFirst = 0;
    HttpRequestHead m_request;  // the one being answered
    quint64 m_requests = 0;     // how many have come
    bool m_closeWhenAnswered = false;
    bool m_reading = false;     // inside readRequests(), which an answer given at once returns to
    Clock::time_point m_waitingSince;
    Clock::time_point m_lastProgress = Clock::now();
    QTimer m_timer;
    Timeout m_timeout = Timeout::none;
};
