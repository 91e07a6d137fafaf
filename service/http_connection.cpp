#include "service/http_connection.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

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

HttpConnection::HttpConnection(int descriptor, const QHostAddress &client,
                               const HttpLimits &limits, const HttpHandler &handler,
                               QObject *parent)
    : QObject(parent),
      m_descriptor(descriptor),
      m_client(client),
      m_limits(limits),
      m_handler(handler),
      m_readable(descriptor, QSocketNotifier::Read),
      m_writable(descriptor, QSocketNotifier::Write)
{
    ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) | O_NONBLOCK);
#ifdef TCP_NOTSENT_LOWAT
    // The system takes more of an answer only while it holds less than this unsent, instead
    // of growing its buffer to megabytes for a client that reads slowly.
    ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &m_limits.maxUnsent,
                 sizeof m_limits.maxUnsent);
#endif
    m_writable.setEnabled(false);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
    connect(&m_readable, &QSocketNotifier::activated, this, &HttpConnection::receive);
    connect(&m_writable, &QSocketNotifier::activated, this, &HttpConnection::writeOut);
    startWaiting();
}

HttpConnection::~HttpConnection()
{
    if (m_descriptor >= 0) {
        m_readable.setEnabled(false);
        m_writable.setEnabled(false);
        ::close(m_descriptor);
    }
}

void HttpConnection::abort()
{
    // A reset at once: the system keeps none of what the client would not take, where a
    // plain close would leave it sending on.
    const linger reset{1, 0};
    ::setsockopt(m_descriptor, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    finish();
}

void HttpConnection::closeWhenAnswered()
{
    m_closeWhenAnswered = true;
    if (m_phase == Phase::waiting)
        closeGracefully();
}

bool HttpConnection::isAnswering(quint64 request) const
{
    return request == m_requests && m_phase == Phase::answering && m_descriptor >= 0;
}

void HttpConnection::respond(quint64 request, const HttpResponse &response)
{
    if (!isAnswering(request))
        return;
    send(response, m_request.keepAlive && !response.close && !m_closeWhenAnswered);
}

// Reads what the client sent while there is room for a head; bytes past that stay in the
// system's buffer, which holds the client back. The end of the client's stream means no more
// requests: those read are still answered.
void HttpConnection::receive()
{
    while (m_buffer.size() < m_limits.maxHeadSize) {
        const qsizetype had = m_buffer.size();
        m_buffer.resize(m_limits.maxHeadSize);
        const ssize_t count = ::recv(m_descriptor, m_buffer.data() + had,
                                     size_t(m_buffer.size() - had), 0);
        m_buffer.resize(had + std::max<ssize_t>(count, 0));
        if (count > 0 || (count < 0 && errno == EINTR))
            continue;
        if (count == 0)
            m_inputEnded = true;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            return abort();  // reset: the client has gone
        break;
    }
    updateReading();
    readRequests();
}

void HttpConnection::updateReading()
{
    m_readable.setEnabled(m_descriptor >= 0 && !m_inputEnded && m_phase != Phase::closing
                          && m_buffer.size() < m_limits.maxHeadSize);
}

// Takes as many requests as have come, one at a time: each waits until the one before it is
// answered and sent.
void HttpConnection::readRequests()
{
    if (m_reading)
        return;
    m_reading = true;
    while (m_phase == Phase::waiting) {
        if (m_buffer.isEmpty()) {
            if (m_inputEnded)
                closeGracefully();
            break;
        }
        const HttpHeadParse parse = parseRequestHead(m_buffer, m_limits.maxHeadSize);
        if (parse.state == HttpHeadParse::State::incomplete) {
            if (m_inputEnded)
                closeGracefully();  // the head can never be finished
            else if (m_timeout != Timeout::head)
                arm(Timeout::head);
            break;
        }
        if (parse.state == HttpHeadParse::State::refused) {
            refuse(parse.status);
            break;
        }
        m_buffer.remove(0, parse.size);
        updateReading();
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
    m_unsent.append(head);
    if (hasBody && response.body.size() >= 16 * 1024)
        m_unsent.append(response.body);  // shared with the handler's copy, not copied
    writeOut();
}

// Gives the system as much of the answer as it takes; once all of it has gone, the connection
// waits for the next request, or closes.
void HttpConnection::writeOut()
{
    bool progressed = false;
    while (!m_unsent.isEmpty()) {
        const QByteArray &part = m_unsent.first();
        const ssize_t count = ::send(m_descriptor, part.constData() + m_sentOfFirst,
                                     size_t(part.size() - m_sentOfFirst), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (count < 0)
            return abort();  // the client has gone
        progressed = true;
        m_sentOfFirst += count;
        if (m_sentOfFirst == part.size()) {
            m_unsent.removeFirst();
            m_sentOfFirst = 0;
        }
    }
    if (progressed)
        m_lastProgress = Clock::now();
    m_writable.setEnabled(!m_unsent.isEmpty());
    if (!m_unsent.isEmpty()) {
        if (progressed || m_timeout != Timeout::send)
            arm(Timeout::send);
        return;
    }
    if (m_phase == Phase::closing)
        return finish();
    if (m_phase != Phase::sending)
        return;
    if (m_closeWhenAnswered)
        return closeGracefully();
    startWaiting();
    readRequests();
}

void HttpConnection::startWaiting()
{
    m_phase = Phase::waiting;
    m_waitingSince = Clock::now();
    arm(Timeout::idle);
}

// Sends what is left, then closes; nothing more is read.
void HttpConnection::closeGracefully()
{
    m_phase = Phase::closing;
    updateReading();
    if (m_unsent.isEmpty())
        return finish();
    arm(Timeout::send);
}

void HttpConnection::finish()
{
    if (m_descriptor < 0)
        return;
    m_readable.setEnabled(false);
    m_writable.setEnabled(false);
    ::close(std::exchange(m_descriptor, -1));
    m_timer.stop();
    m_phase = Phase::closing;
    m_unsent.clear();
    emit closed(this);
    deleteLater();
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
