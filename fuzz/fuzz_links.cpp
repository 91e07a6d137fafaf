// Link recognition against a reference written straight from the ECMAScript patterns it must
// agree with: backtracking PCRE with ECMAScript's classes spelled out, on text made small
// enough for backtracking. The input's first byte picks how the rest becomes text: UTF-8, or
// raw UTF-16 code units (lone surrogates included, which PCRE cannot search: for those only
// the absence of crashes is checked).
#include "core/links.h"

#include <QRegularExpression>
#include <QString>
#include <cstdlib>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// ECMAScript \s: WhiteSpace and LineTerminator, Unicode category Zs included.
bool isEcmaSpace(char16_t c)
{
    return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0xA0
           || c == 0xFEFF || c == 0x2028 || c == 0x2029
           || QChar::category(char32_t(c)) == QChar::Separator_Space;
}

// What String.prototype.trim in the original platform removes: Unicode White_Space, which
// also holds U+0085, and the byte-order mark.
bool isTrimmed(char16_t c)
{
    return isEcmaSpace(c) || c == 0x85;
}

QString referenceTrim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin].unicode()))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1].unicode()))
        --end;
    return text.mid(begin, end - begin);
}

// "https?://\S+", scanned by hand.
std::optional<QString> referenceExtract(const QString &text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        for (const QString scheme : {u"http://"_s, u"https://"_s}) {
            if (!QStringView(text).sliced(at).startsWith(scheme))
                continue;
            qsizetype end = at + scheme.size();
            while (end < text.size() && !isEcmaSpace(text[end].unicode()))
                ++end;
            if (end > at + scheme.size())
                return text.mid(at, end - at);
        }
    }
    return std::nullopt;
}

QString lowerAscii(QString text)
{
    for (QChar &c : text)
        c = c.unicode() < 128 ? QChar(QChar::toLower(c.unicode())) : c;
    return text;
}

// ECMAScript "." is anything but these line terminators; "$" without the m flag is the very
// end ("\z"); \d is [0-9]; case-insensitive patterns fold ASCII only, so they run on
// ASCII-lowered text.
const QRegularExpression metaPattern(u"facebook\\.com|fb\\.watch|fb\\.com|instagram\\.com|instagr\\.am"_s);
const QRegularExpression youtuBePattern(u"youtu\\.be/([A-Za-z0-9_-]{6,})"_s);
const QRegularExpression youtubeComPattern(
    u"youtube\\.com/(?:watch\\?(?:[^\\n\\r\\x{2028}\\x{2029}]*&)?v=|shorts/|live/|embed/)"
    "([A-Za-z0-9_-]{6,})"_s);
const QRegularExpression tiktokVideoPattern(u"tiktok\\.com/@[^/]+/(?:video|photo)/([0-9]{8,})"_s);
const QRegularExpression tiktokLivePattern(u"tiktok\\.com/@[^/]+/live"_s);
const QRegularExpression videoPattern(u"\\.(?:mp4|webm|m3u8|mov)(?:\\?|\\z)"_s);
const QRegularExpression shortPattern(
    u"^https?://(?:vt\\.tiktok\\.com|vm\\.tiktok\\.com|(?:www\\.)?tiktok\\.com/t/|fb\\.watch)"_s);

ParsedLink referenceParse(const QString &text)
{
    const QString u = referenceTrim(referenceExtract(text).value_or(text));
    if (metaPattern.match(lowerAscii(u)).hasMatch())
        return {Platform::meta, u};
    for (const QRegularExpression *pattern : {&youtuBePattern, &youtubeComPattern}) {
        if (const auto match = pattern->match(u); match.hasMatch())
            return {Platform::youtube, u, match.captured(1), u.contains(u"/live/")};
    }
    if (const auto match = tiktokVideoPattern.match(u); match.hasMatch())
        return {Platform::tiktok, u, match.captured(1)};
    if (tiktokLivePattern.match(u).hasMatch())
        return {Platform::tiktok, u, std::nullopt, true};
    if (videoPattern.match(lowerAscii(u)).hasMatch())
        return {Platform::genericVideo, u};
    return {Platform::unknown, u};
}

void check(bool agrees, const char *what, const QString &text)
{
    if (agrees)
        return;
    std::fprintf(stderr, "%s differs from the reference on: %s\n", what,
                 text.toUtf8().toPercentEncoding(" /:?&=.@").constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const QString text = data[0] % 2 == 0
                             ? QString::fromUtf8(bytes, length)
                             : QString(reinterpret_cast<const QChar *>(bytes), length / 2);

    const ParsedLink link = parseLink(text);
    const std::optional<QString> url = extractUrl(text);
    const QStringList urls = extractUrls(text);
    const bool shortLink = isShortLink(text);
    check(urls.isEmpty() == !url.has_value() && (!url || urls.first() == *url),
          "extractUrls' first", text);
    if (!text.isValidUtf16())
        return 0;

    const ParsedLink expected = referenceParse(text);
    check(url == referenceExtract(text), "extractUrl", text);
    check(link.platform == expected.platform && link.url == expected.url
              && link.id == expected.id && link.live == expected.live,
          "parseLink", text);
    check(shortLink == shortPattern.match(lowerAscii(text)).hasMatch(), "isShortLink", text);
    return 0;
}
