#include "core/links.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// A web address: scheme, then everything up to the first white-space character.
const QRegularExpression &webAddress()
{
    static const QRegularExpression pattern(
        u"https?://[^\\x{09}-\\x{0D}\\x{20}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
        "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]+"_s);
    return pattern;
}

const QRegularExpression &youtuBe()
{
    static const QRegularExpression pattern(u"youtu\\.be/([A-Za-z0-9_-]{6,})"_s);
    return pattern;
}

const QRegularExpression &tiktokVideo()
{
    static const QRegularExpression pattern(
        u"tiktok\\.com/@[^/]+/(?:video|photo)/([0-9]{8,})"_s);
    return pattern;
}

const QRegularExpression &tiktokLive()
{
    static const QRegularExpression pattern(u"tiktok\\.com/@[^/]+/live"_s);
    return pattern;
}

// Matched against ASCII-lowered text. "\z" is the very end, as "$" is in ECMAScript.
const QRegularExpression &videoFile()
{
    static const QRegularExpression pattern(u"\\.(?:mp4|webm|m3u8|mov)(?:\\?|\\z)"_s);
    return pattern;
}

// The short-link forms, searched in ASCII-lowered text: case-insensitive matching must fold
// A-Z only, where PCRE2 would also fold the Kelvin sign with k.
const QRegularExpression &shortForm()
{
    static const QRegularExpression pattern(
        u"^https?://(vt\\.tiktok\\.com|vm\\.tiktok\\.com|(www\\.)?tiktok\\.com/t/|fb\\.watch)"_s);
    return pattern;
}

bool containsMetaHost(const QString &lowered)
{
    static constexpr std::array hosts{u"facebook.com", u"fb.watch", u"fb.com", u"instagram.com",
                                      u"instagr.am"};
    for (const auto host : hosts) {
        if (lowered.contains(QStringView(host)))
            return true;
    }
    return false;
}

bool isIdChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
           || u == '-';
}

// Length of the run of id characters starting at `from`, counting no further than `limit`.
qsizetype idRunLength(const QString &text, qsizetype from, qsizetype limit = -1)
{
    qsizetype end = from;
    while (end < text.size() && isIdChar(text[end]) && (limit < 0 || end - from < limit))
        ++end;
    return end - from;
}

constexpr qsizetype minIdLength = 6;

bool isLineTerminator(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029;
}

bool hasAt(const QString &text, qsizetype at, QStringView word)
{
    return at <= text.size() && QStringView(text).sliced(at).startsWith(word);
}

// An id of at least six characters at `at`, taken whole.
std::optional<QString> idAt(const QString &text, qsizetype at)
{
    if (idRunLength(text, at, minIdLength) < minIdLength)
        return std::nullopt;
    return text.mid(at, idRunLength(text, at));
}

bool isAmpersandVideoParam(const QString &text, qsizetype at)
{
    return text[at] == u'&' && hasAt(text, at + 1, u"v=")
           && idRunLength(text, at + 3, minIdLength) == minIdLength;
}

// The id of the first "youtube.com/" address of the forms watch?…v=, shorts/, live/, embed/.
// Same results as searching "youtube\.com/(?:watch\?(?:.*&)?v=|shorts/|live/|embed/)(id{6,})":
// in the watch form the greedy ".*&" makes the last "&v=<id>" of the line win, before a "v="
// right after the "?". Instead of backtracking from every "watch?", each line is scanned from
// its end once, so the work stays linear in the text.
std::optional<QString> youtubeComId(const QString &text)
{
    static constexpr QStringView host = u"youtube.com/";
    qsizetype lineEnd = -1;       // end of the line the last watch query was on
    qsizetype lastVideoAmp = -1;  // on that line, the last "&v=<id>" at or after that query
    for (qsizetype at = text.indexOf(host); at >= 0; at = text.indexOf(host, at + host.size())) {
        const qsizetype path = at + host.size();
        if (hasAt(text, path, u"watch?")) {
            const qsizetype query = path + 6;
            if (query >= lineEnd) {
                lineEnd = query;
                while (lineEnd < text.size() && !isLineTerminator(text[lineEnd]))
                    ++lineEnd;
                lastVideoAmp = -1;
                for (qsizetype p = lineEnd - 1; p >= query; --p) {
                    if (isAmpersandVideoParam(text, p)) {
                        lastVideoAmp = p;
                        break;
                    }
                }
            }
            if (lastVideoAmp >= query)
                return idAt(text, lastVideoAmp + 3);
            if (hasAt(text, query, u"v=")) {
                if (auto id = idAt(text, query + 2))
                    return id;
            }
            continue;
        }
        for (const QStringView form : {QStringView(u"shorts/"), QStringView(u"live/"),
                                       QStringView(u"embed/")}) {
            if (hasAt(text, path, form)) {
                if (auto id = idAt(text, path + form.size()))
                    return id;
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> youtubeId(const QString &u)
{
    if (const auto match = youtuBe().match(u); match.hasMatch())
        return match.captured(1);
    return youtubeComId(u);
}

// PCRE refuses to search text that is not valid UTF-16, where ECMAScript patterns treat a lone
// surrogate as one more character. Searching a copy with each lone surrogate replaced by
// U+FFFD (equally inert, same length) gives the same matches at the same offsets.
QString searchable(const QString &text)
{
    QString copy;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool paired = c.isHighSurrogate() ? i + 1 < text.size() && text[i + 1].isLowSurrogate()
                          : c.isLowSurrogate() ? i > 0 && text[i - 1].isHighSurrogate()
                                               : true;
        if (paired)
            continue;
        if (copy.isNull())
            copy = text;
        copy[i] = QChar::ReplacementCharacter;
    }
    return copy.isNull() ? text : copy;
}

} // namespace

bool isLinkWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680
           || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
           || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QString trimmedText(const QString &text)
{
    const auto isTrimmed = [](QChar c) {
        return isLinkWhiteSpace(c.unicode()) || c.unicode() == 0x85;
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

QString asciiLower(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}

bool isShortLink(const QString &link)
{
    return shortForm().match(asciiLower(link)).hasMatch();
}

std::optional<QString> extractUrl(const QString &text)
{
    const auto match = webAddress().match(searchable(text));
    if (!match.hasMatch())
        return std::nullopt;
    return text.mid(match.capturedStart(), match.capturedLength());
}

QStringList extractUrls(const QString &text)
{
    QStringList urls;
    for (const auto &match : webAddress().globalMatch(searchable(text)))
        urls.append(text.mid(match.capturedStart(), match.capturedLength()));
    return urls;
}

ParsedLink parseLink(const QString &text)
{
    const QString u = trimmedText(extractUrl(text).value_or(text));
    const QString subject = searchable(u);
    const QString lowered = asciiLower(subject);

    if (containsMetaHost(lowered))
        return {Platform::meta, u};
    if (auto id = youtubeId(subject))
        return {Platform::youtube, u, std::move(id), u.contains(u"/live/")};
    if (const auto match = tiktokVideo().match(subject); match.hasMatch())
        return {Platform::tiktok, u, match.captured(1)};
    if (tiktokLive().match(subject).hasMatch())
        return {Platform::tiktok, u, std::nullopt, true};
    if (videoFile().match(lowered).hasMatch())
        return {Platform::genericVideo, u};
    return {Platform::unknown, u};
}

std::optional<int> linkStartTime(const ParsedLink &link)
{
    if (link.platform != Platform::youtube)
        return std::nullopt;
    static const QRegularExpression time(
        u"^(?:([0-9]{1,5})h)?(?:([0-9]{1,6})m)?(?:([0-9]{1,8})s?)?$"_s);
    const QUrl url(link.url);
    const QUrlQuery query(url);
    const QUrlQuery fragment(url.fragment());
    for (const QString &value : {query.queryItemValue(u"t"_s), query.queryItemValue(u"start"_s),
                                 fragment.queryItemValue(u"t"_s)}) {
        const QRegularExpressionMatch match = time.match(value);
        if (value.isEmpty() || !match.hasMatch())
            continue;
        return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60
               + match.captured(3).toInt();
    }
    return std::nullopt;
}

QString platformName(Platform platform)
{
    switch (platform) {
    case Platform::tiktok: return u"tiktok"_s;
    case Platform::youtube: return u"youtube"_s;
    case Platform::genericVideo: return u"genericVideo"_s;
    case Platform::meta: return u"meta"_s;
    case Platform::unknown: break;
    }
    return u"unknown"_s;
}

QString platformLabel(Platform platform)
{
    switch (platform) {
    case Platform::tiktok: return u"TikTok"_s;
    case Platform::youtube: return u"YouTube"_s;
    case Platform::genericVideo: return u"Video"_s;
    case Platform::meta: return u"Facebook / Instagram"_s;
    case Platform::unknown: break;
    }
    return u"—"_s;
}

QString platformIcon(Platform platform)
{
    switch (platform) {
    case Platform::tiktok: return u"music_note"_s;
    case Platform::youtube: return u"smart_display"_s;
    case Platform::genericVideo: return u"movie"_s;
    case Platform::meta:
    case Platform::unknown: break;
    }
    return u"link"_s;
}
