#include "core/encoding.h"

QByteArray encodeUriComponent(const QString &text)
{
    return QUrl::toPercentEncoding(text, "!*'()");
}

QUrl withLinkQuery(QUrl endpoint, const QString &link, const QByteArray &more)
{
    // Tolerant mode keeps every %XX as written: Qt neither decodes nor encodes them again.
    endpoint.setQuery(QString::fromLatin1("url=" + encodeUriComponent(link) + more),
                      QUrl::TolerantMode);
    return endpoint;
}

QString webOrigin(const QUrl &url)
{
    QUrl origin = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                               | QUrl::RemoveFragment);
    const int defaultPort = url.scheme() == u"https" ? 443 : url.scheme() == u"http" ? 80 : -1;
    if (origin.port() == defaultPort)
        origin.setPort(-1);
    return origin.toString(QUrl::FullyEncoded);
}
