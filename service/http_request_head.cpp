/*
 * Turns the bytes at the start of a connection's buffer into a request to route, a status to
 * refuse with, or a wait for more. It finds where the head ends, checks line breaks and size, cuts
 * the request line apart, then passes the field lines to readField, which tallies into one Fields
 * what the closing checks weigh together. Nothing is kept between calls, so an unfinished head is
 * scanned again from its first byte once more has come. The work is done on views into the
 * caller's buffer.
 */
#include "service/http_request_head.h"

#include <algorithm>
#include <string_view>

namespace {

HttpHeadParse refused(int status)
{
    HttpHeadParse parse;
    parse.state = HttpHeadParse::State::refused;
    parse.status = status;
    return parse;
}

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || (c != '\0' && std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Visible ASCII: no space, no control character, nothing past 0x7E.
bool isTargetChar(char c)
{
    return c > 0x20 && c < 0x7F;
}

// Visible characters, space, tab and bytes past 0x7F; no other control character.
bool isFieldValueChar(char c)
{
    // Where char is signed, bytes from 0x80 up would compare as negative and fail the range test.
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Without the spaces and tabs around it.
QByteArrayView trimmedOws(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// Only `name` is folded, and only its ASCII letters, so `lowerCaseName` must already be in lower
// case.
bool isNamed(QByteArrayView name, QByteArrayView lowerCaseName)
{
    return name.size() == lowerCaseName.size()
           && std::equal(name.begin(), name.end(), lowerCaseName.begin(), [](char a, char b) {
                  return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
              });
}

// A CR not followed by LF, or an LF not preceded by CR: a line break that a proxy may read
// differently. A CR as the very last byte may still get its LF.
bool hasBareLineBreak(QByteArrayView bytes)
{
    // A buffer ending in "GET\r" passes for now; if the next call sees "GET\rX", it is refused.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] != '\n')
            return true;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return true;
    }
    return false;
}

// Tallied over the whole head, because repeats and combinations can be judged only after the last
// line.
struct Fields {
    int hosts = 0;
    int lengths = 0;
    bool hasBody = false;  // a Content-Length other than zero
    bool transferEncoding = false;
    bool close = false;      // Connection: close
    bool keepAlive = false;  // Connection: keep-alive
};

// One header line into `fields`; false when it is malformed.
bool readField(QByteArrayView line, Fields &fields)
{
    const qsizetype colon = line.indexOf(':');
    // A leading space or tab is a folded line, refused like any name that is not a token.
    if (colon <= 0 || !isToken(line.first(colon)))
        return false;
    const QByteArrayView name = line.first(colon);
    const QByteArrayView value = trimmedOws(line.sliced(colon + 1));
    if (!std::all_of(value.begin(), value.end(), isFieldValueChar))
        return false;

    if (isNamed(name, "host")) {
        ++fields.hosts;
    } else if (isNamed(name, "content-length")) {
        // Digits only, so "+5" and "5, 5" are malformed. The value is not converted to a number,
        // so a long one cannot overflow, and "000" counts as zero.
        if (value.isEmpty() || !std::all_of(value.begin(), value.end(), isDigit))
            return false;
        ++fields.lengths;
        fields.hasBody = fields.hasBody
                         || std::any_of(value.begin(), value.end(), [](char c) { return c != '0'; });
    } else if (isNamed(name, "transfer-encoding")) {
        fields.transferEncoding = true;
    } else if (isNamed(name, "connection")) {
        // The list from split() owns its pieces and lives as long as the loop, so the views stay
        // valid. The flags only turn on, so several Connection lines add up.
        for (const QByteArrayView option : value.toByteArray().split(',')) {
            const QByteArrayView trimmed = trimmedOws(option);
            fields.close = fields.close || isNamed(trimmed, "close");
            fields.keepAlive = fields.keepAlive || isNamed(trimmed, "keep-alive");
        }
    }
    return true;
}

} // namespace

HttpHeadParse parseRequestHead(QByteArrayView buffer, qsizetype maxSize)
{
    qsizetype start = 0;
    while (start + 1 < buffer.size() && buffer[start] == '\r' && buffer[start + 1] == '\n')
        start += 2;
    const qsizetype requestLineEnd = buffer.indexOf("\r\n", start);
    // Searching from the request line's own CRLF lets a head without fields end there: for "GET /
    // HTTP/1.0\r\n\r\n" both positions are 14 and `size` is 18.
    const qsizetype end = requestLineEnd < 0 ? -1 : buffer.indexOf("\r\n\r\n", requestLineEnd);
    const qsizetype size = end < 0 ? buffer.size() : end + 4;
    // Stops at this head's end, leaving a pipelined request behind it for its own call. Coming
    // before the size and completeness checks, it refuses a bad break without waiting for the
    // rest.
    if (hasBareLineBreak(buffer.first(std::min(size, maxSize))))
        return refused(400);
    // A finished head of exactly maxSize passes; an unfinished one is refused, since
    // HttpConnection reads no further once its buffer is that full.
    if (size > maxSize || (end < 0 && size == maxSize))
        return refused(requestLineEnd < 0 || requestLineEnd > maxSize ? 414 : 431);
    if (end < 0)
        return {};

    // method SP target SP version, one space each
    const QByteArrayView requestLine = buffer.sliced(start, requestLineEnd - start);
    const qsizetype firstSpace = requestLine.indexOf(' ');
    // A doubled space leaves an empty target or a version longer than eight bytes, and either is
    // refused below.
    const qsizetype secondSpace = firstSpace < 0 ? -1 : requestLine.indexOf(' ', firstSpace + 1);
    if (secondSpace < 0)
        return refused(400);
    const QByteArrayView method = requestLine.first(firstSpace);
    const QByteArrayView target = requestLine.sliced(firstSpace + 1, secondSpace - firstSpace - 1);
    const QByteArrayView version = requestLine.sliced(secondSpace + 1);
    if (!isToken(method) || target.isEmpty() || target.front() != '/' || target.contains('#')
        || !std::all_of(target.begin(), target.end(), isTargetChar)) {
        return refused(400);
    }
    if (version.size() != 8 || !version.startsWith("HTTP/") || !isDigit(version[5])
        || version[6] != '.' || !isDigit(version[7])) {
        return refused(400);
    }
    if (version[5] != '1')
        return refused(505);
    // Any later minor version counts as 1, so "HTTP/1.7" is handled as HTTP/1.1.
    const int minorVersion = version[7] == '0' ? 0 : 1;

    Fields fields;
    // The last field's CRLF starts at `end`, so lineStart then becomes end + 2 and the loop stops
    // before the empty line.
    for (qsizetype lineStart = requestLineEnd + 2; lineStart < end + 2;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", lineStart);
        if (!readField(buffer.sliced(lineStart, lineEnd - lineStart), fields))
            return refused(400);
        lineStart = lineEnd + 2;
    }
    if (fields.transferEncoding || fields.lengths > 1 || fields.hosts > 1
        || (minorVersion == 1 && fields.hosts == 0)) {
        return refused(400);
    }
    if (fields.hasBody)
        return refused(413);

    HttpHeadParse parse;
    parse.state = HttpHeadParse::State::complete;
    // Includes the empty lines skipped at the start, so removing `size` bytes brings the next
    // request to the front.
    parse.size = end + 4;
    const qsizetype question = target.indexOf('?');
    // Copied, because HttpConnection removes these bytes from its buffer before the handler sees
    // the head.
    parse.head.method = method.toByteArray();
    parse.head.path = (question < 0 ? target : target.first(question)).toByteArray();
    parse.head.query = question < 0 ? QByteArray() : target.sliced(question + 1).toByteArray();
    parse.head.minorVersion = minorVersion;
    // "close" wins when both options are sent; with neither, 1.1 stays open and 1.0 closes.
    parse.head.keepAlive = !fields.close && (minorVersion == 1 || fields.keepAlive);
    return parse;
}
