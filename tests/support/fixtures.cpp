#include "support/fixtures.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QMimeDatabase>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString fixturePath(const QString &name)
{
    return QString::fromUtf8(QUILLMOOR_FIXTURES) + u'/' + name;
}

namespace {

// The file, or the part of it a "Range: bytes=<first>-[<last>]" header asks for, as video hosts
// answer: the web engine seeks within a video it has not fully read by asking for the part
// from there.
QHttpServerResponse mediaFile(const QString &name, const QHttpServerRequest &request)
{
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    const QByteArray all = file.readAll();
    const QByteArray mimeType = QMimeDatabase().mimeTypeForFile(file.fileName()).name().toLatin1();
    static const QRegularExpression range(u"^bytes=([0-9]+)-([0-9]*)$"_s);
    const QRegularExpressionMatch asked = range.match(QString::fromLatin1(request.value("Range")));
    const qsizetype first = asked.hasMatch() ? asked.captured(1).toLongLong() : 0;
    if (!asked.hasMatch() || first >= all.size())
        return QHttpServerResponse(mimeType, all);
    const qsizetype last = asked.captured(2).isEmpty()
                               ? all.size() - 1
                               : std::min(asked.captured(2).toLongLong(), all.size() - 1);
    QHttpServerResponse part(mimeType, all.mid(first, last - first + 1),
                             QHttpServerResponse::StatusCode::PartialContent);
    part.setHeader("Content-Range", "bytes " + QByteArray::number(first) + '-'
                                        + QByteArray::number(last) + '/'
                                        + QByteArray::number(all.size()));
    return part;
}

} // namespace

MediaServer::MediaServer(Cors cors)
{
    http.route(u"/media/<arg>"_s, [](const QString &name, const QHttpServerRequest &request) {
        return mediaFile(name, request);
    });
    http.afterRequest([cors](QHttpServerResponse &&response) {
        if (cors == Cors::allowed)
            response.setHeader("Access-Control-Allow-Origin", "*");
        response.setHeader("Accept-Ranges", "bytes");
        return std::move(response);
    });
    m_port = http.listen(QHostAddress::LocalHost);
}

QUrl MediaServer::base() const
{
    return QUrl(u"http://127.0.0.1:%1/"_s.arg(m_port));
}

QUrl MediaServer::url(const QString &name) const
{
    return base().resolved(QUrl(u"media/"_s + name));
}
