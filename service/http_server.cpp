#include "service/http_server.h"

#include "service/http_connection.h"

#include <QTcpSocket>
#include <algorithm>

HttpServer::HttpServer(const HttpLimits &limits, HttpHandler handler, QObject *parent)
    : QObject(parent), m_limits(limits), m_handler(std::move(handler))
{
    connect(&m_listener, &QTcpServer::newConnection, this, &HttpServer::accept);
    m_grace.setSingleShot(true);
    connect(&m_grace, &QTimer::timeout, this, [this] {
        for (HttpConnection *connection : QList(m_connections))
            connection->abort();
    });
}

HttpServer::~HttpServer()
{
    // The connections go first: they refer to the limits and the handler.
    const auto connections = findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly);
    for (HttpConnection *connection : connections)
        connection->disconnect(this);
    qDeleteAll(connections);
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    // Qt's default of 50 overflows under a burst of connects, and each connect the system
    // then drops waits a second for its retransmission.
    m_listener.setListenBacklogSize(m_limits.listenBacklog);
    return m_listener.listen(address, port);
}

void HttpServer::accept()
{
    while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
        if (m_stopping || (m_connections.size() >= m_limits.maxConnections && !makeRoom())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *connection = new HttpConnection(socket, m_limits, m_handler, this);
        m_connections.append(connection);
        connect(connection, &HttpConnection::closed, this, &HttpServer::closed);
    }
}

// Closes the connection that has waited longest for a request, if any is waiting: a client
// that holds connections without asking anything cannot keep others out.
bool HttpServer::makeRoom()
{
    const auto longestWaiting = std::min_element(
        m_connections.begin(), m_connections.end(), [](HttpConnection *a, HttpConnection *b) {
            return a->isWaiting() && (!b->isWaiting() || a->waitingSince() < b->waitingSince());
        });
    if (longestWaiting == m_connections.end() || !(*longestWaiting)->isWaiting())
        return false;
    (*longestWaiting)->abort();
    return true;
}

void HttpServer::closed(HttpConnection *connection)
{
    m_connections.removeOne(connection);
    if (m_stopping && m_connections.isEmpty()) {
        m_grace.stop();
        emit stopped();
    }
}

void HttpServer::stop(std::chrono::milliseconds grace)
{
    if (m_stopping)
        return;
    m_stopping = true;
    m_listener.close();
    if (m_connections.isEmpty()) {
        QTimer::singleShot(0, this, &HttpServer::stopped);
        return;
    }
    m_grace.start(grace);
    for (HttpConnection *connection : QList(m_connections))
        connection->closeWhenAnswered();
}
