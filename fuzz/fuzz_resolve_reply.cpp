// The resolver's reply decoding: the input's first line is the Content-Type, the rest the body.
// Whatever it is, the result is nothing or an address starting with "http"; a UTF-8 JSON object
// whose "url" is such an address always gives it back, and a body declared UTF-8 that is not
// whole UTF-8 (a sequence cut off at its end, say) never gives one.
#include "links/resolve_reply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? input : input.first(newline);
    const QByteArray body = newline < 0 ? QByteArray() : input.sliced(newline + 1);

    const std::optional<QString> address = addressFromReply(contentType, body);
    if (address && !address->startsWith(u"http"))
        std::abort();

    // The same body as UTF-8 JSON declared so. Qt's JSON parser also takes bytes that are not
    // UTF-8 inside a string (after a backslash, say): such a body is not UTF-8 JSON.
    const bool wholeUtf8 = QString::fromUtf8(body).toUtf8() == body;
    const QJsonDocument json = QJsonDocument::fromJson(body);
    const QJsonValue url = json.object().value(u"url");
    if (wholeUtf8 && json.isObject() && url.isString() && url.toString().startsWith(u"http")
        && addressFromReply("application/json; charset=utf-8", body) != url.toString()) {
        std::abort();
    }
    if (addressFromReply("application/json; charset=utf-8", body) && !wholeUtf8) {
        std::abort();
    }
    return 0;
}
