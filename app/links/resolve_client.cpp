#include "links/resolve_client.h"

#include "core/encoding.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QStringDecoder>
#include <QTimer>

namespace {

QByteArray unquoted(const QByteArray &value)
{
    return value.size() >= 2 && value.startsWith('"') && value.endsWith('"')
               ? value.sliced(1, value.size() - 2)
               : value;
}

// The declared charset; without one, UTF-8 for JSON and ISO-8859-1 for anything else. A charset
// Qt has no decoder for is read as ISO-8859-1 too.
QStringConverter::Encoding bodyEncoding(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (const QByteArray &parameter : parts.sliced(1)) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.first(equals).trimmed().toLower() != "charset")
            continue;
        const QByteArray charset = unquoted(parameter.sliced(equals + 1).trimmed());
        const auto encoding = QStringConverter::encodingForName(charset.constData());
        // Qt's name "Locale" stands for this machine's encoding, not a charset a server means.
        return encoding && *encoding != QStringConverter::System ? *encoding
                                                                 : QStringConverter::Latin1;
    }
    return parts.first().trimmed().toLower() == "application/json" ? QStringConverter::Utf8
                                                                    : QStringConverter::Latin1;
}

// The member "url" of a JSON object body, when it is text starting with "http".
std::optional<QString> addressFromBody(const QByteArray &body, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonValue url = json.object().value(u"url");
    if (!url.isString() || !url.toString().startsWith(u"http"))
        return std::nullopt;
    return url.toString();
}

// Qt numbers the failures of the connection itself (refused, closed early, aborted at our
// deadline) below 100. Above come proxy, content and server errors: an error status, whose
// body is still read.
bool connectionFailed(const QNetworkReply &reply)
{
    return reply.error() != QNetworkReply::NoError
           && reply.error() < QNetworkReply::ProxyConnectionRefusedError;
}

} // namespace

ResolveClient::ResolveClient(QNetworkAccessManager &network, QUrl endpoint,
                           std::chrono::milliseconds limit)
    : m_network(network), m_endpoint(std::move(endpoint)), m_limit(limit)
{
}

QCoro::Task<ParsedLink> ResolveClient::resolveAndParse(QString text) const
{
    QString link = extractUrl(text).value_or(trimmedText(text));
    if (isShortLink(link)) {
        if (auto address = co_await fullAddress(link))
            link = std::move(*address);
    }
    co_return parseLink(link);
}

QCoro::Task<std::optional<QString>> ResolveClient::fullAddress(QString shortLink) const
{
    QUrl address = m_endpoint;
    // Tolerant mode keeps every %XX as written: Qt neither decodes nor encodes them again.
    address.setQuery(QString::fromLatin1("url=" + encodeUriComponent(shortLink)), QUrl::TolerantMode);
    QNetworkRequest request(address);
    // Nothing of ours beyond the query: no cookies from the shared jar, none kept from the reply.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(m_network.get(request));
    // A deadline on the whole exchange: a transfer timeout only counts silence, which a server
    // trickling bytes never leaves.
    QTimer::singleShot(m_limit, reply.get(), &QNetworkReply::abort);
    co_await reply.get();

    if (connectionFailed(*reply))
        co_return std::nullopt;
    co_return addressFromBody(reply->readAll(), bodyEncoding(reply->rawHeader("Content-Type")));
}
