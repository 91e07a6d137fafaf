// The resolving endpoint's guards on what a stranger sends and what a short-link host answers.
// The input's first byte picks the target. Short-link guard: whatever the text, an address it
// lets the service fetch is on a short-link host itself (for tiktok.com, only under /t/, in
// either case as links are recognised), over http or https on the standard port, with no user
// info and no fragment. Upstream head: any bytes give nothing or a status and a Location
// without surrounding blanks.
#include "service/resolve_endpoint.h"

#include <QSet>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkShortLink(const QString &text)
{
    const std::optional<QUrl> url = fetchableShortLink(text);
    if (!url)
        return;
    static const QSet<QString> hosts{u"vt.tiktok.com"_s, u"vm.tiktok.com"_s, u"tiktok.com"_s,
                                     u"www.tiktok.com"_s, u"fb.watch"_s};
    const QString host = url->host(QUrl::FullyEncoded);
    require(url->scheme() == u"http" || url->scheme() == u"https");
    require(hosts.contains(host));
    require(!host.endsWith(u"tiktok.com") || host.startsWith(u"v")
            || url->path(QUrl::FullyEncoded).startsWith(u"/t/", Qt::CaseInsensitive));
    require(url->port() == -1 && url->userInfo().isEmpty() && !url->hasFragment());
}

void checkUpstreamHead(const QByteArray &head)
{
    const std::optional<UpstreamAnswer> answer = parseUpstreamHead(head);
    if (!answer)
        return;
    require(answer->location == answer->location.trimmed());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0)
        checkShortLink(QString::fromUtf8(rest));
    else
        checkUpstreamHead(rest);
    return 0;
}
