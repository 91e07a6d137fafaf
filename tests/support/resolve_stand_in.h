#pragma once

#include "link_resolver.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

// The link-resolving endpoint on 127.0.0.1: answers GET /resolve_link?url=<short> with
// {"url": <the address mapped to it>} (or {} when none is), at once or, while held, only
// when released.
class ResolveStandIn : public QObject {
public:
    QHash<QString, QString> fullAddresses;
    QStringList asked;  // the short links asked for, in order

    ResolveStandIn() { m_server.listen(QHostAddress::LocalHost); connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); }); }

    QUrl endpoint() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/resolve_link").arg(m_server.serverPort()));
    }

    void hold() { m_held = true; }
    void release()
    {
        m_held = false;
        for (const auto &[socket, link] : std::as_const(m_waiting)) {
            if (socket)
                answer(socket, link);
        }
        m_waiting.clear();
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray head = socket->peek(socket->bytesAvailable());
                if (!head.contains("\r\n\r\n"))
                    return;
                socket->readAll();
                const QByteArray target = head.split(' ').value(1);
                const QString link = QUrlQuery(QUrl::fromEncoded(target).query(QUrl::FullyEncoded))
                                         .queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded);
                asked.append(link);
                if (m_held)
                    m_waiting.append({QPointer<QTcpSocket>(socket), link});
                else
                    answer(socket, link);
            });
        }
    }

    void answer(QTcpSocket *socket, const QString &link)
    {
        const QString full = fullAddresses.value(link);
        const QByteArray body = full.isEmpty() ? QByteArray("{}")
                                               : "{\"url\":\"" + full.toUtf8() + "\"}";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_held = false;
    QList<std::pair<QPointer<QTcpSocket>, QString>> m_waiting;
};

// A LinkResolver whose endpoint is a ResolveStandIn, as the app's screens get theirs.
struct StandInResolver {
    ResolveStandIn service;
    QNetworkAccessManager network;
    LinkResolver resolver{network, service.endpoint()};
};
