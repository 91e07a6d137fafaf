#pragma once

#include <QHash>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <optional>

// The short-link hosts on 127.0.0.1, all on one port: each GET is answered with the status and
// Location configured for its Host and target ("vm.tiktok.com/ZMabc/"), else with `otherwise`;
// at once or, while held, only when released. Over TLS when given a configuration. It keeps
// what every request asked for and counts the connections it accepted.
class RedirectStandIn : public QObject {
public:
    struct Answer {
        int status = 404;
        QByteArray location;  // sent when not empty
        QByteArray raw;       // when not empty, sent as it is instead of a made-up reply
    };

    QHash<QByteArray, Answer> answers;  // by host and target
    Answer otherwise;
    QByteArrayList asked;  // host and target of every request, in order
    QList<QByteArray> heads;  // request line and headers of every request, in order
    int connections = 0;

    explicit RedirectStandIn(const std::optional<QSslConfiguration> &tls = std::nullopt)
    {
        if (tls) {
            auto *server = new QSslServer(this);
            server->setSslConfiguration(*tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        m_server->listen(QHostAddress::LocalHost);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
    }

    quint16 port() const { return m_server->serverPort(); }

    // Connections accepted and not yet closed by either side.
    int openConnections() const
    {
        return int(std::count_if(m_open.begin(), m_open.end(), [](const QPointer<QTcpSocket> &s) {
            return s && s->state() == QAbstractSocket::ConnectedState;
        }));
    }

    void hold() { m_held = true; }
    void release()
    {
        m_held = false;
        for (const auto &[socket, key] : std::as_const(m_waiting)) {
            if (socket)
                answer(socket, key);
        }
        m_waiting.clear();
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            ++connections;
            m_open.append(socket);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket *socket)
    {
        const qsizetype end = socket->peek(socket->bytesAvailable()).indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = socket->read(end);
        socket->readAll();
        heads.append(head);
        const QList<QByteArray> lines = head.split('\n');
        QByteArray host;
        for (const QByteArray &line : lines.sliced(1)) {
            if (line.toLower().startsWith("host:"))
                host = line.sliced(5).trimmed();
        }
        const QByteArray key = host + lines.first().split(' ').value(1);
        asked.append(key);
        if (m_held)
            m_waiting.append({QPointer<QTcpSocket>(socket), key});
        else
            answer(socket, key);
    }

    void answer(QTcpSocket *socket, const QByteArray &key)
    {
        const Answer reply = answers.value(key, otherwise);
        QByteArray bytes = reply.raw;
        if (bytes.isEmpty()) {
            const QByteArray body = "<p>Moved.</p>";
            bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + " Stand-in\r\n";
            if (!reply.location.isEmpty())
                bytes += "Location: " + reply.location + "\r\n";
            bytes += "Content-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size())
                     + "\r\nConnection: close\r\n\r\n" + body;
        }
        socket->write(bytes);
        socket->disconnectFromHost();
    }

    QTcpServer *m_server;
    QList<QPointer<QTcpSocket>> m_open;
    bool m_held = false;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_waiting;
};
