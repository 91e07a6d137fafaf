#include "service/http_server.h"

#include "service/http_connection.h"

#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The address a connection counts against: an IPv6 client's /64 network, which one host
// usually has whole, else its address.
QHostAddress clientOf(int descriptor)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &size) != 0)
        return {};
    const QHostAddress address(reinterpret_cast<const sockaddr *>(&peer));
    bool isIPv4 = false;
    if (const quint32 ipv4 = address.toIPv4Address(&isIPv4); isIPv4)
        return QHostAddress(ipv4);
    Q_IPV6ADDR network = address.toIPv6Address();
    std::fill(network.c + 8, network.c + 16, 0);
    return QHostAddress(network);
}

} // namespace

HttpServer::HttpServer(const HttpLimits &limits, HttpHandler handler, QObject *parent)
    : QObject(parent), m_limits(limits), m_handler(std::move(handler))
{
    m_listener.accepted = [this](int descriptor) { accept(descriptor); };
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

void HttpServer::accept(int descriptor)
{
    const QHostAddress client = clientOf(descriptor);
    if (m_stopping || (m_connections.size() >= m_limits.maxConnections && !makeRoom(client))) {
        ::close(descriptor);
        return;
    }
    auto *connection = new HttpConnection(descriptor, client, m_limits, m_handler, this);
    m_connections.append(connection);
    ++m_perClient[client];
    connect(connection, &HttpConnection::closed, this, &HttpServer::closed);
}

// Closes a connection for a newcomer from `client`, if one may go: the one that has waited
// longest for a request, so that connections that ask nothing cannot keep others out; else,
// unless the newcomer's client holds its share already, the connection of a client over its
// share that has gone longest without taking a byte of its answer, so that slow readers from
// one place cannot hold every connection.
bool HttpServer::makeRoom(const QHostAddress &client)
{
    const auto longestWaiting = std::min_element(
        m_connections.begin(), m_connections.end(), [](HttpConnection *a, HttpConnection *b) {
            return a->isWaiting() && (!b->isWaiting() || a->waitingSince() < b->waitingSince());
        });
    if (longestWaiting != m_connections.end() && (*longestWaiting)->isWaiting()) {
        (*longestWaiting)->abort();
        return true;
    }
    const int share = m_limits.addressShare();
    if (m_perClient.value(client) >= share)
        return false;
    HttpConnection *stalled = nullptr;
    for (HttpConnection *connection : std::as_const(m_connections)) {
        if (m_perClient.value(connection->client()) > share
            && (!stalled || connection->lastProgress() < stalled->lastProgress()))
            stalled = connection;
    }
    if (!stalled)
        return false;
    stalled->abort();
    return true;
}

void HttpServer::closed(HttpConnection *connection)
{
    m_connections.removeOne(connection);
    if (const auto count = m_perClient.find(connection->client()); --*count == 0)
        m_perClient.erase(count);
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
