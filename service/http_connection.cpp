#include "service/http_connection.h"

#include <QDateTime>
#include <QLocale>
#include <QTcpSocket>
#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    }
    return "Status";
}

// The Date field's value, made once a second.
QByteArray httpDate()
{
    thread_local qint64 second = -1;
    thread_local QByteArray text;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (const qint64 current = now.toSecsSinceEpoch(); current != second) {
        second = current;
        text = QLocale::c().toString(now, u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s).toLatin1();
    }
    return text;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, const HttpLimits &limits,
                               const HttpHandler &handler, QObject *parent)
    : QObject(parent), m_socket(socket), m_limits(limits), m_handler(handler)
{
    m_socket->setParent(this);
    // Qt's own buffer stops taking bytes from the system at this size, until they are read.
    m_socket->setReadBufferSize(m_limits.maxHeadSize);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::sent);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_timer.stop();
        m_phase = Phase::closing;
        emit closed(this);
        deleteLater();
    });
    startWaiting();
    readRequests();  // bytes may have come with the connection
}

HttpConnection::~HttpConnection()
{
    // The socket, deleted after this object's members, must not call back into it.
    m_socket->disconnect(this);
}

void HttpConnection::abort()
{
#ifdef Q_OS_UNIX
    // A reset at once: the system keeps none of what the client would not take, where a
    // plain close would leave it sending on.
    const linger reset{1, 0};
    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
#endif
    m_socket->abort();
}

void HttpConnection::closeWhenAnswered()
{
    m_closeWhenAnswered = true;
    if (m_phase == Phase::waiting)
        closeGracefully();
}

bool HttpConnection::isAnswering(quint64 request) const
{
    return request == m_requests && m_phase == Phase::answering
           && m_socket->state() == QAbstractSocket::ConnectedState;
}

void HttpConnection::respond(quint64 request, const HttpResponse &response)
{
    if (!isAnswering(request))
        return;
    send(response, m_request.keepAlive && !response.close && !m_closeWhenAnswered);
}

// Takes as many requests as have come, one at a time: each waits until the one before it is
// answered and sent. Bytes past the head under way stay in the socket's bounded buffer, and
// past that in the system's, which holds the client back.
void HttpConnection::readRequests()
{
    if (m_reading)
        return;
    m_reading = true;
    while (m_phase == Phase::waiting) {
        // Reading Qt's buffer dry also lets it take more from the system again.
        if (m_buffer.size() < m_limits.maxHeadSize)
            m_buffer += m_socket->read(m_limits.maxHeadSize - m_buffer.size());
        if (m_buffer.isEmpty())
            break;
        const HttpHeadParse parse = parseRequestHead(m_buffer, m_limits.maxHeadSize);
        if (parse.state == HttpHeadParse::State::incomplete) {
            if (m_timeout != Timeout::head)
                arm(Timeout::head);
            break;
        }
        if (parse.state == HttpHeadParse::State::refused) {
            refuse(parse.status);
            break;
        }
        m_buffer.remove(0, parse.size);
        m_request = parse.head;
        m_phase = Phase::answering;
        arm(Timeout::none);
        m_handler(m_request, HttpResponder(this, ++m_requests));
    }
    m_reading = false;
}

void HttpConnection::refuse(int status)
{
    m_request = {};  // a GET of HTTP/1.1, for the answer's form
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = reasonPhrase(status) + '\n';
    send(response, false);
}

void HttpConnection::send(const HttpResponse &response, bool keepAlive)
{
    const bool hasBody = m_request.method != "HEAD";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                      + reasonPhrase(response.status) + "\r\nDate: " + httpDate() + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (!keepAlive)
        head += "Connection: close\r\n";
    else if (m_request.minorVersion == 0)
        head += "Connection: keep-alive\r\n";
    head += "\r\n";

    m_phase = Phase::sending;
    m_closeWhenAnswered = m_closeWhenAnswered || !keepAlive;
    if (hasBody && response.body.size() < 16 * 1024)
        head += response.body;  // one write, one packet
    m_socket->write(head);
    if (hasBody && response.body.size() >= 16 * 1024)
        m_socket->write(response.body);
    m_socket->flush();
    sent();
}

// After each part of an answer has gone to the system: once all of it has, the connection
// waits for the next request, or closes.
void HttpConnection::sent()
{
    if (m_phase != Phase::sending)
        return;
    if (m_socket->bytesToWrite() > 0) {
        arm(Timeout::send);
        return;
    }
    if (m_closeWhenAnswered)
        return closeGracefully();
    startWaiting();
    readRequests();
}

void HttpConnection::startWaiting()
{
    m_phase = Phase::waiting;
    m_waitingSince = std::chrono::steady_clock::now();
    arm(Timeout::idle);
}

void HttpConnection::closeGracefully()
{
    m_phase = Phase::closing;
    // Sends what is left, then closes; nothing more is read.
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        arm(Timeout::send);
}

void HttpConnection::arm(Timeout timeout)
{
    m_timeout = timeout;
    switch (timeout) {
    case Timeout::none: return m_timer.stop();
    case Timeout::idle: return m_timer.start(m_limits.idleTimeout);
    case Timeout::head: return m_timer.start(m_limits.headTimeout);
    case Timeout::send: return m_timer.start(m_limits.sendTimeout);
    }
}

void HttpConnection::timedOut()
{
    switch (m_timeout) {
    case Timeout::none: return;
    case Timeout::idle: return closeGracefully();
    case Timeout::head: return refuse(408);
    case Timeout::send: return abort();
    }
}
