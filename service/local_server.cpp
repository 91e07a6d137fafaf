#include "local_server.h"

#include <QFileInfo>
#include <QHttpServerResponse>

namespace {

QHttpServerResponse pageFile(const QString &name)
{
    const QString path = QStringLiteral(":/player/") + name;
    // Only the page's own files: no directory listing, no way out of the folder.
    if (!QFileInfo(path).isFile())
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    return QHttpServerResponse::fromFile(path);
}

} // namespace

LocalServer::LocalServer()
{
    server.route(QStringLiteral("/player"), QHttpServerRequest::Method::Get,
                 [] { return pageFile(QStringLiteral("index.html")); });
    server.route(QStringLiteral("/player/<arg>"), QHttpServerRequest::Method::Get,
                 [](const QString &name) { return pageFile(name); });
}

bool LocalServer::listen(const QHostAddress &address, quint16 port)
{
    const quint16 bound = server.listen(address, port);
    if (bound == 0)
        return false;
    base.setScheme(QStringLiteral("http"));
    base.setHost(address.toString());
    base.setPort(bound);
    return true;
}
