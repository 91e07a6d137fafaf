#include "service/quillmoor_service.h"

#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// Writes `file` into `page` as an `element` in place of `link`, the element that links it: the
// page is one request, and its script runs as soon as it has arrived, where each file it
// links is one more round trip through the web engine's UI thread, which a start keeps busy.
// A file that could end its element early stays linked.
void writeInto(QByteArray &page, QByteArrayView link, const HttpResponse &file, QByteArrayView element)
{
    const QByteArray closing = "</" + element.toByteArray();
    if (file.body.isEmpty() || file.body.toLower().contains(closing))
        return;
    page.replace(link, '<' + element.toByteArray() + ">\n" + file.body + closing + '>');
}

// The page's files as answers, read once: under /player, and index.html as /player itself,
// with its style and script in it.
QHash<QByteArray, HttpResponse> pageFiles(QuillmoorService::Access access)
{
    static const QHash<QString, QByteArray> contentTypes{
        {u"html"_s, "text/html; charset=utf-8"},
        {u"css"_s, "text/css; charset=utf-8"},
        {u"js"_s, "text/javascript; charset=utf-8"},
    };
    QHash<QByteArray, HttpResponse> files;
    for (QDirIterator it(u":/player"_s, QDir::Files); it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        HttpResponse response;
        response.contentType = contentTypes.value(it.fileInfo().suffix(), "application/octet-stream");
        response.body = file.readAll();
        // An address under this run's secret always names the same file.
        if (access == QuillmoorService::Access::appOnly)
            response.headers.append(
                std::pair<QByteArray, QByteArray>("Cache-Control", "max-age=86400, immutable"));
        files.insert("/player/" + it.fileName().toUtf8(), response);
    }
    HttpResponse page = files.value("/player/index.html");
    writeInto(page.body, R"(<link rel="stylesheet" href="player/player.css">)",
              files.value("/player/player.css"), "style");
    writeInto(page.body, R"(<script src="player/player.js"></script>)",
              files.value("/player/player.js"), "script");
    files.insert("/player", page);
    return files;
}

HttpResponse plainText(int status, const QByteArray &text)
{
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = text + '\n';
    return response;
}

// 22 characters of [A-Za-z0-9_-]: 128 bits from the system's generator.
QByteArray newSecret()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Compares in a time that does not depend on where the texts differ.
bool sameSecret(QByteArrayView given, QByteArrayView secret)
{
    if (given.size() != secret.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
    return difference == 0;
}

} // namespace

HttpLimits QuillmoorService::limitsFor(Access access)
{
    HttpLimits limits;
    if (access == Access::appOnly)
        limits.maxConnections = 32;
    return limits;
}

QuillmoorService::QuillmoorService(ResolveUpstream upstream, Access access,
                                   std::optional<HttpLimits> limits)
    : m_access(access),
      m_secret(access == Access::appOnly ? newSecret() : QByteArray()),
      m_pageFiles(pageFiles(access)),
      m_resolver(std::move(upstream)),
      m_server(limits.value_or(limitsFor(access)),
               [this](const HttpRequestHead &request, HttpResponder responder) {
                   route(request, std::move(responder));
               })
{
}

bool QuillmoorService::listen(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port))
        return false;
    m_base.setScheme(u"http"_s);
    m_base.setHost(address.toString());
    m_base.setPort(m_server.port());
    if (m_access == Access::appOnly)
        m_base.setPath(u"/"_s + QString::fromLatin1(m_secret));
    return true;
}

void QuillmoorService::stop(std::chrono::milliseconds grace, std::function<void()> done)
{
    QObject::connect(&m_server, &HttpServer::stopped, &m_server, std::move(done));
    m_server.stop(grace);
}

void QuillmoorService::route(const HttpRequestHead &request, HttpResponder responder)
{
    QByteArrayView path = request.path;
    if (m_access == Access::appOnly) {
        // "/<secret>/..." for the app; a stranger learns nothing and keeps no connection.
        const qsizetype end = path.indexOf('/', 1);
        if (end < 0 || !sameSecret(path.sliced(1, end - 1), m_secret)) {
            HttpResponse notFound = plainText(404, "Not Found");
            notFound.close = true;
            return responder.respond(notFound);
        }
        path = path.sliced(end);
    }

    const auto file = m_pageFiles.constFind(path.toByteArray());
    const bool known = file != m_pageFiles.cend() || path == "/resolve_link" || path == "/healthz";
    if (!known)
        return responder.respond(plainText(404, "Not Found"));
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse notAllowed = plainText(405, "Method Not Allowed");
        notAllowed.headers.append(std::pair<QByteArray, QByteArray>("Allow", "GET, HEAD"));
        return responder.respond(notAllowed);
    }
    if (file != m_pageFiles.cend())
        return responder.respond(*file);
    if (path == "/healthz")
        return responder.respond(plainText(200, "ok"));
    m_resolver.answer(request.query, std::move(responder));
}
