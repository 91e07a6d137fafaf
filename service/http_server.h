#pragma once

#include "service/http_limits.h"
#include "service/http_responder.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <functional>

class HttpConnection;

// A small HTTP/1.1 server on the Qt event loop, for routes that take GET and HEAD only: every
// request head within the limits goes to the handler, which answers through its responder,
// at once or later. Request bodies are refused, never read (see parseRequestHead).
class HttpServer : public QObject {
    Q_OBJECT

public:
    HttpServer(const HttpLimits &limits, HttpHandler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // Port 0 picks a free one. False when the address or port is refused (see errorString()).
    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_listener.errorString(); }
    quint16 port() const { return m_listener.serverPort(); }

    // Stops taking connections; those waiting for a request close now, and the answers under
    // way may finish within `grace`, after which every connection is closed. Emits stopped()
    // once none is left.
    void stop(std::chrono::milliseconds grace);

signals:
    void stopped();

private:
    // Gives each accepted connection's descriptor to the server (HttpConnection works on it),
    // where QTcpServer would make a QTcpSocket of it.
    class Listener : public QTcpServer {
    public:
        std::function<void(int)> accepted;

    protected:
        void incomingConnection(qintptr descriptor) override { accepted(int(descriptor)); }
    };

    void accept(int descriptor);
    bool makeRoom(const QHostAddress &client);
    void closed(HttpConnection *connection);

    HttpLimits m_limits;
    HttpHandler m_handler;
    Listener m_listener;
    QList<HttpConnection *> m_connections;
    QHash<QHostAddress, int> m_perClient;  // open connections by client address
    QTimer m_grace;
    bool m_stopping = false;
};
