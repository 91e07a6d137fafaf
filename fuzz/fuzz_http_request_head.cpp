// The server's request-head parser on any bytes: it never reads past its limit, a head it
// takes ends where its first empty line ends and is read the same without what follows it,
// and what it refuses gets one of the statuses the server answers with.
#include "service/http_request_head.h"

#include <cstdlib>

namespace {

constexpr qsizetype maxSize = 8 * 1024;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const HttpHeadParse parse = parseRequestHead(bytes, maxSize);
    switch (parse.state) {
    case HttpHeadParse::State::incomplete: {
        // Short of the limit, and no empty line yet after those that may come first.
        QByteArrayView rest = bytes;
        while (rest.startsWith("\r\n"))
            rest = rest.sliced(2);
        require(bytes.size() < maxSize && !rest.contains("\r\n\r\n"));
        break;
    }
    case HttpHeadParse::State::refused:
        for (const int status : {400, 413, 414, 431, 505}) {
            if (parse.status == status)
                return 0;
        }
        require(false);
        break;
    case HttpHeadParse::State::complete: {
        require(parse.size <= maxSize && parse.size <= bytes.size());
        require(bytes.first(parse.size).endsWith("\r\n\r\n"));
        require(parse.head.path.startsWith('/') && !parse.head.path.contains('?'));
        const HttpHeadParse alone = parseRequestHead(bytes.first(parse.size), maxSize);
        require(alone.state == HttpHeadParse::State::complete && alone.size == parse.size
                && alone.head.method == parse.head.method && alone.head.path == parse.head.path
                && alone.head.query == parse.head.query
                && alone.head.keepAlive == parse.head.keepAlive);
        require(parseRequestHead(bytes.first(parse.size - 1), maxSize).state
                != HttpHeadParse::State::complete);
        break;
    }
    }
    return 0;
}
