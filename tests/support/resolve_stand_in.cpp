/*
 * Serves link lookups from a table over a minimal HTTP server. accept() reads a request and
 * records its link, then answer() replies, either directly or by way of the waiting list, which
 * release() empties in order of arrival. A connection carries one request, since answer() closes
 * it.
 */
#include "support/resolve_stand_in.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

ResolveStandIn::ResolveStandIn()
{
    // With no port given the system picks a free one, which endpoint() reads back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
}

QUrl ResolveStandIn::endpoint() const
{
    return QUrl(u"http://127.0.0.1:%1/resolve_link"_s.arg(m_server.serverPort()));
}

void ResolveStandIn::release()
{
    m_held = false;
    for (const auto &[socket, link] : std::as_const(m_waiting)) {
        // The client may have hung up while held; its socket is then deleted and the pointer is
        // null.
        if (socket)
            answer(socket, link);
    }
    m_waiting.clear();
}

void ResolveStandIn::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Peeking leaves a partial request in the socket, so the next readyRead sees it whole.
            const QByteArray head = socket->peek(socket->bytesAvailable());
            if (!head.contains("\r\n\r\n"))
                return;
            socket->readAll();
            const QByteArray target = head.split(' ').value(1);
            // The query stays encoded until the value is cut out, so a %26 inside the link does
            // not end it early.
            const QString link = QUrlQuery(QUrl::fromEncoded(target).query(QUrl::FullyEncoded))
                                     .queryItemValue(u"url"_s, QUrl::FullyDecoded);
            asked.append(link);
            if (m_held)
                m_waiting.append({QPointer<QTcpSocket>(socket), link});
            else
                answer(socket, link);
        });
    }
}

void ResolveStandIn::answer(QTcpSocket *socket, const QString &link)
{
    const QString full = fullAddresses.value(link);
    const QByteArray body = full.isEmpty() ? QByteArray("{}")
                                           : "{\"url\":\"" + full.toUtf8() + "\"}";
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}
