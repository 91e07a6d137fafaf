#include "player/failure_cause.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// What an error status says of the video; "" for a status that says nothing of it (a success,
// a redirect that was not followed, a range an empty file cannot give).
QString statusCause(int status)
{
    if (status == 404 || status == 410)
        return u"not_found"_s;
    if (status == 416)
        return {};
    if (status >= 400 && status < 500)
        return u"refused"_s;
    if (status >= 500 && status < 600)
        return u"server"_s;
    return {};
}

} // namespace

bool isStream(const ParsedLink &link)
{
    // As the page decides it: the address's path, as location.pathname spells it.
    return link.platform == Platform::genericVideo
           && QUrl(link.url).path(QUrl::FullyEncoded).toLower().endsWith(u".m3u8");
}

QString pageFailureCause(const QString &reason)
{
    static constexpr QStringView prefix = u"http_";
    if (reason.size() != prefix.size() + 3 || !reason.startsWith(prefix))
        return reason;
    bool ok = false;
    const int status = reason.sliced(prefix.size()).toInt(&ok);
    const QString cause = ok ? statusCause(status) : QString();
    return cause.isEmpty() ? reason : cause;
}

bool asksServer(const ParsedLink &link, const QString &reason)
{
    return link.platform == Platform::genericVideo
           && (reason == u"format" || reason == u"network");
}

QList<std::pair<QByteArray, QByteArray>> askingHeaders(const QUrl &media, const QString &pageOrigin,
                                                       bool stream)
{
    QList<std::pair<QByteArray, QByteArray>> headers;
    const bool downgrade = pageOrigin.startsWith(u"https:") && media.scheme() == u"http";
    if (!downgrade)
        headers.append({"Referer", pageOrigin.toUtf8() + '/'});
    if (stream)
        headers.append({"Origin", pageOrigin.toUtf8()});
    return headers;
}

QString serverFailureCause(const QString &reason, const std::optional<HttpHead> &answer,
                           bool stream, const QString &pageOrigin)
{
    if (!answer)
        return u"network"_s;
    if (const QString cause = statusCause(answer->status); !cause.isEmpty())
        return cause;
    // The page's own request for a stream is cross-origin: without a header that lets the
    // page's origin read the answer, it fails as if the network had.
    const QByteArray allowed = answer->allowOrigin.trimmed();
    if (stream && allowed != "*" && allowed != pageOrigin.toUtf8())
        return u"no_cors"_s;
    return reason;
}
