#include "service/quillmoor_service.h"

#include <QFileInfo>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QHttpServerResponse pageFile(const QString &name)
{
    const QString path = u":/player/"_s + name;
    // Only the page's own files: no directory listing, no way out of the folder.
    if (!QFileInfo(path).isFile())
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    return QHttpServerResponse::fromFile(path);
}

} // namespace

QuillmoorService::QuillmoorService(ResolveUpstream upstream) : m_resolver(std::move(upstream))
{
    m_server.route(u"/player"_s, QHttpServerRequest::Method::Get,
                 [] { return pageFile(u"index.html"_s); });
    m_server.route(u"/player/<arg>"_s, QHttpServerRequest::Method::Get,
                 [](const QString &name) { return pageFile(name); });
    m_server.route(u"/resolve_link"_s, QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     m_resolver.answer(request, std::move(responder));
                 });
}

bool QuillmoorService::listen(const QHostAddress &address, quint16 port)
{
    // A TCP server of our own: its error says why it failed, where QHttpServer::listen only
    // logs it.
    auto listening = std::make_unique<QTcpServer>();
    if (!listening->listen(address, port)) {
        m_error = listening->errorString();
        return false;
    }
    const quint16 bound = listening->serverPort();
    m_server.bind(listening.release());  // which takes it as its child
    m_base.setScheme(u"http"_s);
    m_base.setHost(address.toString());
    m_base.setPort(bound);
    return true;
}
