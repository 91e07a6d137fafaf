/*
 * Plays the client's side over a bare socket and takes the reply apart. exchange() knows nothing
 * of HTTP: it gathers bytes until the server hangs up or time runs out. splitAnswers() then frames
 * those bytes by Content-Length alone.
 */
#include "support/raw_http.h"

#include <QTcpSocket>
#include <QTest>

RawExchange exchange(quint16 port, const QByteArray &request, int waitMs, const QHostAddress &from)
{
    QTcpSocket socket;
    if (!from.isNull())
        socket.bind(from);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(waitMs))
        return {};
    socket.write(request);
    RawExchange result;
    // qWaitFor runs the event loop between checks, so a server living in this same thread can go
    // on answering.
    result.closedByServer = QTest::qWaitFor(
        [&] {
            result.received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        waitMs);
    result.received += socket.readAll();
    return result;
}

QList<HttpAnswer> splitAnswers(const QByteArray &bytes, const QList<bool> &headRequests)
{
    QList<HttpAnswer> answers;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n", at);
        if (headEnd < 0)
            break;
        // Splitting at the line feed leaves a carriage return at each line's end, which trimmed()
        // takes off the header values.
        const QList<QByteArray> lines = bytes.sliced(at, headEnd - at).split('\n');
        HttpAnswer answer;
        answer.status = lines.first().split(' ').value(1).toInt();
        for (const QByteArray &line : lines.sliced(1)) {
            const qsizetype colon = line.indexOf(':');
            answer.headers.insert(line.first(colon).trimmed().toLower(),
                                  line.sliced(colon + 1).trimmed());
        }
        // answers.size() is the position of the answer being read. A missing Content-Length counts
        // as 0.
        const qsizetype length = headRequests.value(answers.size(), false)
                                     ? 0
                                     : answer.headers.value("content-length").toLongLong();
        if (headEnd + 4 + length > bytes.size())
            break;
        answer.body = bytes.sliced(headEnd + 4, length);
        answers.append(answer);
        at = headEnd + 4 + length;
    }
    return answers;
}
