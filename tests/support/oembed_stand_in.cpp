#include "support/oembed_stand_in.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

OEmbedStandIn::OEmbedStandIn()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_open.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

QUrl OEmbedStandIn::base() const
{
    return QUrl(u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()));
}

Endpoints OEmbedStandIn::endpoints() const
{
    const QUrl oembed(base().toString() + u"/oembed"_s);
    return {{}, {}, {}, oembed, oembed};
}

QUrl OEmbedStandIn::picture(const QString &name) const
{
    return QUrl(base().toString() + u"/pictures/"_s + name);
}

QByteArray OEmbedStandIn::json(const QString &title, const QString &author,
                               const QString &thumbnail)
{
    return QJsonDocument(QJsonObject{{u"version"_s, u"1.0"_s},
                                     {u"type"_s, u"video"_s},
                                     {u"title"_s, title},
                                     {u"author_name"_s, author},
                                     {u"thumbnail_url"_s, thumbnail},
                                     {u"thumbnail_width"_s, 480},
                                     {u"thumbnail_height"_s, 360}})
        .toJson(QJsonDocument::Compact);
}

QByteArray OEmbedStandIn::png(QSize size, QColor from, QColor to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    // A play mark in the middle, as video pictures have.
    const QPointF centre = QRectF(image.rect()).center();
    const qreal side = size.height() / 4.0;
    painter.drawPolygon(QPolygonF{centre + QPointF(-side / 2, -side / 2),
                                  centre + QPointF(-side / 2, side / 2),
                                  centre + QPointF(side / 2, 0)});
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void OEmbedStandIn::releaseOne()
{
    while (!m_waiting.isEmpty()) {
        const auto [socket, request] = m_waiting.takeFirst();
        if (socket) {
            answer(socket, request);
            return;
        }
    }
}

void OEmbedStandIn::read(QTcpSocket *socket)
{
    const qsizetype end = socket->peek(socket->bytesAvailable()).indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QUrl target = QUrl::fromEncoded(socket->read(end).split(' ').value(1));
    socket->readAll();
    m_open.insert(socket);
    mostOpen = std::max(mostOpen, int(m_open.size()));

    Request request;
    if (target.path() == u"/oembed") {
        request.name = QUrlQuery(target.query(QUrl::FullyEncoded)).queryItemValue(u"url"_s, QUrl::FullyDecoded);
        asked.append(request.name);
    } else if (target.path().startsWith(u"/pictures/")) {
        request = {true, target.fileName()};
        fetched.append(request.name);
    }
    if (m_held)
        m_waiting.append({QPointer<QTcpSocket>(socket), request});
    else
        answer(socket, request);
}

void OEmbedStandIn::answer(QTcpSocket *socket, const Request &request)
{
    const Answer missing{404, "{}"};
    if (request.picture)
        send(socket, pictures.contains(request.name) ? Answer{200, pictures.value(request.name)} : missing);
    else
        send(socket, answers.value(request.name, missing));
}

void OEmbedStandIn::send(QTcpSocket *socket, const Answer &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Stand-in\r\n"
                      "Connection: close\r\n";
    if (reply.sized || reply.trickle)
        head += "Content-Length: " + QByteArray::number(reply.trickle ? 1 << 20 : reply.body.size()) + "\r\n";
    socket->write(head + "\r\n");
    if (!reply.trickle) {
        socket->write(reply.body);
        socket->disconnectFromHost();
        m_open.remove(socket);
        return;
    }
    auto *drip = new QTimer(socket);
    connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
    drip->start(50ms);
}
