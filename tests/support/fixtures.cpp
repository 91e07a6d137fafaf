#include "support/fixtures.h"

#include <QHttpServerResponse>

using namespace Qt::StringLiterals;

QString fixturePath(const QString &name)
{
    return QString::fromUtf8(QUILLMOOR_FIXTURES) + u'/' + name;
}

MediaServer::MediaServer()
{
    http.route(u"/media/<arg>"_s,
               [](const QString &name) { return QHttpServerResponse::fromFile(fixturePath(name)); });
    http.afterRequest([](QHttpServerResponse &&response) {
        response.setHeader("Access-Control-Allow-Origin", "*");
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
