#include "local_server.h"

#include <QFileInfo>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <memory>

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

LocalServer::LocalServer(ShortLinkUpstream upstream) : resolver(std::move(upstream))
{
    server.route(QStringLiteral("/player"), QHttpServerRequest::Method::Get,
                 [] { return pageFile(QStringLiteral("index.html")); });
    server.route(QStringLiteral("/player/<arg>"), QHttpServerRequest::Method::Get,
                 [](const QString &name) { return pageFile(name); });
    server.route(QStringLiteral("/resolve_link"), QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     resolver.answer(request, std::move(responder));
                 });
}

bool LocalServer::listen(const QHostAddress &address, quint16 port)
{
    // A TCP server of our own: its error says why it failed, where QHttpServer::listen only
    // logs it.
    auto listening = std::make_unique<QTcpServer>();
    if (!listening->listen(address, port)) {
        error = listening->errorString();
        return false;
    }
    const quint16 bound = listening->serverPort();
    server.bind(listening.release());  // which takes it as its child
    base.setScheme(QStringLiteral("http"));
    base.setHost(address.toString());
    base.setPort(bound);
    return true;
}
