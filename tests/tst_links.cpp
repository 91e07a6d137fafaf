/*
 * Finds web addresses in free text, sorts them by platform and reads ids, live marks and start
 * times, all by table-driven checks on the functions from core/links.h. Text goes through
 * parseLink(), whose ParsedLink carries the platform, url, id and live flag; linkStartTime() then
 * works on that result. The expected rows fix the exact rules at the edges, such as which
 * characters end an address and which platform wins when two fit. Two further checks guard the
 * hand-written scanning: one compares it with a regular expression on generated texts, the other
 * feeds it texts of about ten million characters.
 */
#include "core/links.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Table cells are stored by meta-type, and a cell must have exactly its column's type. A bare
// QString or std::nullopt would not fit a std::optional<QString> column, which is why the tables
// build the optionals explicitly.
Q_DECLARE_METATYPE(Platform)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

class TestLinks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills a table, and its partner then
    // runs once per row. Renaming only one of the two breaks the pair.
    void extractsFirstAddress_data();
    void extractsFirstAddress();
    void extractsEveryAddress();
    void classifies_data();
    void classifies();
    void startTime_data();
    void startTime();
    void watchFormMatchesGreedyPattern();
    void hugeInputs_data();
    void hugeInputs();
};

void TestLinks::extractsFirstAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("expected");

    // Wraps a literal in the column's exact type, so that a row can tell "no address" (an empty
    // optional) from an address.
    auto some = [](const char16_t *s) { return std::optional<QString>(QString::fromUtf16(s)); };
    QTest::newRow("words around") << u"watch this https://youtu.be/abcdefghijk?t=10 now"_s
                                  << some(u"https://youtu.be/abcdefghijk?t=10");
    QTest::newRow("plain http") << u"http://a.b/c"_s << some(u"http://a.b/c");
    QTest::newRow("first of two") << u"https://one.example/1 https://two.example/2"_s
                                  << some(u"https://one.example/1");
    // The address runs up to the next white space, so the closing bracket and full stop belong to
    // it. Ids are cut out more strictly later; see "id stops before punctuation".
    QTest::newRow("keeps trailing punctuation") << u"(see https://x.y/z)."_s
                                                << some(u"https://x.y/z).");
    // This row and the next four fix what counts as white space: beyond the ASCII space, also
    // U+00A0, U+3000, U+2028, U+FEFF and the vertical tab. The zero-width space U+200B does not
    // count and stays inside the address.
    QTest::newRow("ends at no-break space") << u"https://x.y/z\u00a0more"_s << some(u"https://x.y/z");
    QTest::newRow("ends at ideographic space") << u"https://x.y/z\u3000more"_s
                                               << some(u"https://x.y/z");
    QTest::newRow("ends at line separator") << u"https://x.y/z\u2028more"_s
                                            << some(u"https://x.y/z");
    QTest::newRow("ends at byte-order mark") << u"https://x.y/z\ufeffmore"_s
                                             << some(u"https://x.y/z");
    QTest::newRow("ends at vertical tab") << u"https://x.y/z\vmore"_s << some(u"https://x.y/z");
    QTest::newRow("zero-width space is not white space") << u"https://x.y/z\u200bmore"_s
                                                         << some(u"https://x.y/z\u200bmore");
    // The search for a scheme is case-sensitive here, so capitals give no address at all.
    QTest::newRow("upper-case scheme not found") << u"HTTPS://X.Y/Z"_s << std::optional<QString>();
    // At least one character that is not white space must follow "://".
    QTest::newRow("scheme alone") << u"see https:// here"_s << std::optional<QString>();
    QTest::newRow("no address") << u"just words"_s << std::optional<QString>();
    QTest::newRow("empty") << QString() << std::optional<QString>();
    // An unpaired surrogate is an ordinary character: the two inside the address are kept, and
    // only the space after them ends it.
    QTest::newRow("lone surrogates are characters")
        << u"\xd800 https://x.y/\xdc00z\xd800 w"_s << std::optional<QString>(u"https://x.y/\xdc00z\xd800"_s);
}

void TestLinks::extractsFirstAddress()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(extractUrl(text), expected);
}

void TestLinks::extractsEveryAddress()
{
    QCOMPARE(extractUrls(u"a https://x.y/1, http://x.y/2\nhttps://x.y/1 HTTPS://no https://"_s),
             QStringList({u"https://x.y/1,"_s, u"http://x.y/2"_s, u"https://x.y/1"_s}));
    QCOMPARE(extractUrls(u"nothing here"_s), QStringList());
}

void TestLinks::classifies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<QString>("url");
    QTest::addColumn<std::optional<QString>>("id");
    QTest::addColumn<bool>("live");

    // Typed as the column is, so that rows without an id can stream it directly.
    const std::optional<QString> none;
    auto id = [](const char16_t *s) { return std::optional<QString>(QString::fromUtf16(s)); };

    QTest::newRow("youtu.be with words and query")
        << u"look: https://youtu.be/dQw4w9WgXcQ?t=10 nice"_s << Platform::youtube
        << u"https://youtu.be/dQw4w9WgXcQ?t=10"_s << id(u"dQw4w9WgXcQ") << false;
    QTest::newRow("watch with v first")
        << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s << Platform::youtube
        << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s << id(u"dQw4w9WgXcQ") << false;
    QTest::newRow("watch with v after another parameter")
        << u"https://www.youtube.com/watch?app=desktop&v=dQw4w9WgXcQ"_s << Platform::youtube
        << u"https://www.youtube.com/watch?app=desktop&v=dQw4w9WgXcQ"_s << id(u"dQw4w9WgXcQ")
        << false;
    // The search goes from the last "&v=" backwards until an id is long enough: "abc" has 3
    // characters and is passed over, "second2" has 7 and is taken. "first1" would also do, but it
    // comes earlier.
    QTest::newRow("last &v= wins")
        << u"https://youtube.com/watch?v=first1&x=1&v=second2&v=abc"_s << Platform::youtube
        << u"https://youtube.com/watch?v=first1&x=1&v=second2&v=abc"_s << id(u"second2")
        << false;
    // With "&v=abc" too short and no other "&v=" left, the "v=" directly after "?" is tried, and
    // "first1" just reaches the minimum of 6.
    QTest::newRow("&v= too short falls back to v= after ?")
        << u"https://youtube.com/watch?v=first1&v=abc"_s << Platform::youtube
        << u"https://youtube.com/watch?v=first1&v=abc"_s << id(u"first1") << false;
    QTest::newRow("live path")
        << u"https://www.youtube.com/live/jfKfPfyJRdk?si=x"_s << Platform::youtube
        << u"https://www.youtube.com/live/jfKfPfyJRdk?si=x"_s << id(u"jfKfPfyJRdk") << true;
    QTest::newRow("shorts path")
        << u"https://youtube.com/shorts/abcDEF_-12"_s << Platform::youtube
        << u"https://youtube.com/shorts/abcDEF_-12"_s << id(u"abcDEF_-12") << false;
    QTest::newRow("embed path")
        << u"https://www.youtube.com/embed/abcdef"_s << Platform::youtube
        << u"https://www.youtube.com/embed/abcdef"_s << id(u"abcdef") << false;
    // The live flag comes from "/live/" anywhere in the address, even in the query, while the id
    // still comes from the youtu.be path.
    QTest::newRow("live anywhere in the address")
        << u"https://youtu.be/abcdefgh?list=/live/"_s << Platform::youtube
        << u"https://youtu.be/abcdefgh?list=/live/"_s << id(u"abcdefgh") << true;
    // Five characters are one too few. Without an id the link is not YouTube at all, so the
    // platform becomes unknown rather than YouTube with an empty id.
    QTest::newRow("id shorter than six")
        << u"https://youtube.com/shorts/abcde"_s << Platform::unknown
        << u"https://youtube.com/shorts/abcde"_s << none << false;
    // The url keeps the ")." but the id ends at the first character outside letters, digits, "_"
    // and "-".
    QTest::newRow("id stops before punctuation")
        << u"(https://youtu.be/dQw4w9WgXcQ)."_s << Platform::youtube
        << u"https://youtu.be/dQw4w9WgXcQ)."_s << id(u"dQw4w9WgXcQ") << false;
    // When no address with a scheme is found, the whole text, trimmed at both ends, serves as the
    // url and is classified.
    QTest::newRow("without scheme")
        << u"  youtube.com/watch?v=dQw4w9WgXcQ \n"_s << Platform::youtube
        << u"youtube.com/watch?v=dQw4w9WgXcQ"_s << id(u"dQw4w9WgXcQ") << false;
    // The YouTube forms are matched with case, unlike the Meta hosts and the file extensions
    // further down. The url shows the trimmed text with its capitals kept.
    QTest::newRow("capitals")
        << u" HTTPS://YOUTU.BE/DQW4W9WGXCQ "_s << Platform::unknown
        << u"HTTPS://YOUTU.BE/DQW4W9WGXCQ"_s << none << false;
    // Later addresses are not tried when the first is of no known platform.
    QTest::newRow("two addresses: the first decides")
        << u"https://example.com/page https://youtu.be/dQw4w9WgXcQ"_s << Platform::unknown
        << u"https://example.com/page"_s << none << false;

    QTest::newRow("tiktok video, 19 digits")
        << u"https://www.tiktok.com/@some.user/video/7312345678901234567?lang=en"_s
        << Platform::tiktok << u"https://www.tiktok.com/@some.user/video/7312345678901234567?lang=en"_s
        << id(u"7312345678901234567") << false;
    QTest::newRow("tiktok photo, 8 digits")
        << u"https://www.tiktok.com/@u/photo/12345678"_s << Platform::tiktok
        << u"https://www.tiktok.com/@u/photo/12345678"_s << id(u"12345678") << false;
    QTest::newRow("tiktok photo, 7 digits")
        << u"https://www.tiktok.com/@u/photo/1234567"_s << Platform::unknown
        << u"https://www.tiktok.com/@u/photo/1234567"_s << none << false;
    // Seven ASCII digits and an Arabic-Indic eight: counting Unicode digits would reach the
    // minimum of 8 and wrongly accept the link.
    QTest::newRow("tiktok digits are ASCII only")
        << u"https://www.tiktok.com/@u/video/1234567\u0668"_s << Platform::unknown
        << u"https://www.tiktok.com/@u/video/1234567\u0668"_s << none << false;
    // A live page names a user and no video, so the platform and live flag are set while the id
    // stays empty.
    QTest::newRow("tiktok live")
        << u"https://www.tiktok.com/@someone/live"_s << Platform::tiktok
        << u"https://www.tiktok.com/@someone/live"_s << none << true;
    QTest::newRow("tiktok short link is not recognised")
        << u"https://vm.tiktok.com/ZMabcdef/"_s << Platform::unknown
        << u"https://vm.tiktok.com/ZMabcdef/"_s << none << false;

    // The Meta names are looked for in the whole address and before YouTube, so one in the query
    // decides. The YouTube id is then not reported either.
    QTest::newRow("meta wins over youtube")
        << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ&ref=facebook.com"_s << Platform::meta
        << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ&ref=facebook.com"_s << none << false;
    QTest::newRow("instagram in capitals")
        << u"https://WWW.INSTAGRAM.COM/reel/abc/"_s << Platform::meta
        << u"https://WWW.INSTAGRAM.COM/reel/abc/"_s << none << false;
    QTest::newRow("fb.watch short") << u"https://fb.watch/abc/"_s << Platform::meta
                                    << u"https://fb.watch/abc/"_s << none << false;
    QTest::newRow("instagr.am") << u"http://instagr.am/p/x"_s << Platform::meta
                                << u"http://instagr.am/p/x"_s << none << false;
    // Only ASCII letters fold: a Kelvin sign is not a "k", a long s is not an "s".
    QTest::newRow("Kelvin sign is not k")
        << u"https://faceboo\u212a.com/x"_s << Platform::unknown
        << u"https://faceboo\u212a.com/x"_s << none << false;
    QTest::newRow("long s is not s")
        << u"https://in\u017ftagram.com/x"_s << Platform::unknown
        << u"https://in\u017ftagram.com/x"_s << none << false;

    QTest::newRow("MP4 in capitals") << u"https://cdn.example/CLIP.MP4"_s
                                     << Platform::genericVideo << u"https://cdn.example/CLIP.MP4"_s
                                     << none << false;
    // An extension counts at the end of the address or before "?". The "/live/" in the path sets
    // no live flag for a generic video.
    QTest::newRow("m3u8 with query") << u"https://cdn.example/live/index.m3u8?token=1"_s
                                     << Platform::genericVideo
                                     << u"https://cdn.example/live/index.m3u8?token=1"_s << none
                                     << false;
    QTest::newRow("webm and mov") << u"https://a.b/c.webm"_s << Platform::genericVideo
                                  << u"https://a.b/c.webm"_s << none << false;
    // A "#" after the extension is neither the end nor a "?", so the link stays unknown.
    QTest::newRow("mp4 with fragment")
        << u"https://cdn.example/clip.mp4#t=5"_s << Platform::unknown
        << u"https://cdn.example/clip.mp4#t=5"_s << none << false;
    // The text has no scheme, so all of it is the url, line break included. "End" means the end of
    // the whole text, not of a line.
    QTest::newRow("extension before a line break is not at the end")
        << u"clip.mp4\nmore"_s << Platform::unknown << u"clip.mp4\nmore"_s << none << false;

    QTest::newRow("lone surrogate after the id")
        << u"\xdc00 https://youtu.be/dQw4w9WgXcQ\xd800"_s << Platform::youtube
        << u"https://youtu.be/dQw4w9WgXcQ\xd800"_s << id(u"dQw4w9WgXcQ") << false;
    QTest::newRow("empty") << QString() << Platform::unknown << QString() << none << false;
    // Trimming takes the no-break space too, which leaves an empty url.
    QTest::newRow("blank") << u" \t\u00a0\n"_s << Platform::unknown << QString() << none << false;
}

void TestLinks::classifies()
{
    QFETCH(QString, text);
    QFETCH(Platform, platform);
    QFETCH(QString, url);
    QFETCH(std::optional<QString>, id);
    QFETCH(bool, live);

    const ParsedLink link = parseLink(text);
    QCOMPARE(link.platform, platform);
    QCOMPARE(link.url, url);
    // Comparing the optionals checks presence as well as value, so an empty id does not pass for a
    // missing one.
    QCOMPARE(link.id, id);
    QCOMPARE(link.live, live);
}

void TestLinks::startTime_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<std::optional<int>>("seconds");
    const std::optional<int> none;
    QTest::newRow("seconds") << u"https://youtu.be/dQw4w9WgXcQ?t=90"_s << std::optional(90);
    QTest::newRow("seconds with their unit") << u"https://youtu.be/dQw4w9WgXcQ?si=x&t=90s"_s
                                             << std::optional(90);
    // Units add up: 1m30s is 60 + 30 = 90, and the next row's 1h2m is 3600 + 120 = 3720.
    QTest::newRow("minutes and seconds")
        << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=1m30s"_s << std::optional(90);
    QTest::newRow("hours and minutes") << u"https://www.youtube.com/watch?t=1h2m&v=dQw4w9WgXcQ"_s
                                       << std::optional(3720);
    QTest::newRow("an embed's start") << u"https://www.youtube.com/embed/dQw4w9WgXcQ?start=75"_s
                                      << std::optional(75);
    QTest::newRow("in the fragment") << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ#t=42"_s
                                     << std::optional(42);
    QTest::newRow("none") << u"https://youtu.be/dQw4w9WgXcQ"_s << none;
    // A value in no known form gives no time at all, rather than zero.
    QTest::newRow("another form") << u"https://youtu.be/dQw4w9WgXcQ?t=ninety"_s << none;
    QTest::newRow("a negative one") << u"https://youtu.be/dQw4w9WgXcQ?t=-5"_s << none;
    // The same "t=90" that works above is ignored here, because the platform is not YouTube.
    QTest::newRow("not YouTube") << u"https://cdn.example/clip.mp4?t=90"_s << none;
}

void TestLinks::startTime()
{
    QFETCH(QString, link);
    QFETCH(std::optional<int>, seconds);
    QCOMPARE(linkStartTime(parseLink(link)), seconds);
}

// The watch form is scanned by hand; on many generated texts it must give what the
// backtracking pattern gives (with ECMAScript's "." that stops at line terminators).
void TestLinks::watchFormMatchesGreedyPattern()
{
    // The greedy group first reaches for the last "&" on the line and backs up until "v=" and six
    // id characters follow; only then is the group skipped and "v=" tried right after "?". The
    // excluded line terminators keep that reach within one line.
    const QRegularExpression reference(
        u"youtube\\.com/(?:watch\\?(?:[^\\n\\r\\x{2028}\\x{2029}]*&)?v=|shorts/|live/|embed/)"
        "([A-Za-z0-9_-]{6,})"_s);
    // The pieces cannot join into a scheme, a youtu.be link or another platform's name, so
    // parseLink() has to classify the whole trimmed text and only the watch, shorts, live and
    // embed forms can match.
    const QStringList pieces{u"youtube.com/"_s, u"watch?"_s, u"&"_s,     u"v="_s,
                             u"abc"_s,          u"DEF_-9"_s, u"\n"_s,    u"\u2028"_s,
                             u"shorts/"_s,      u"live/"_s,  u"x"_s,     u"?"_s,
                             u"&v=abcdef"_s,    u"."_s,      u"watch?v="_s};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        // The upper bound is exclusive: 1 to 13 pieces.
        const int count = random.bounded(1, 14);
        for (int i = 0; i < count; ++i)
            text += pieces.at(random.bounded(int(pieces.size())));
        // The pattern must see the same trimmed text that parseLink() works on.
        const QString u = trimmedText(text);
        const auto match = reference.match(u);
        const ParsedLink link = parseLink(text);
        const std::optional<QString> expected =
            match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
        // The platform is compared as well as the id, since a match and YouTube must go together.
        QVERIFY2(link.id == expected && (link.platform == Platform::youtube) == match.hasMatch(),
                 qPrintable(u"text: "_s + text + u" expected: "_s + expected.value_or(u"-"_s)
                            + u" got: "_s + link.id.value_or(u"-"_s)));
    }
}

void TestLinks::hugeInputs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<std::optional<QString>>("id");

    // Counted in UTF-16 units. No time is measured: a scan with quadratic cost would show as a
    // very long run or as Qt Test's own time limit.
    constexpr qsizetype size = 10 * 1024 * 1024;
    // Whole copies only, so the result can be a little shorter than size: the 18 characters of
    // "youtube.com/watch?" fit 582542 times, giving 10485756.
    auto repeat = [](const QString &unit) { return unit.repeated(size / unit.size()); };
    const std::optional<QString> none;

    QTest::newRow("repeated watch addresses")
        << repeat(u"youtube.com/watch?"_s) << Platform::unknown << none;
    // The hard case for backtracking: each of the many starts could try every later "&v=", and
    // each finds only the one-character id "x".
    QTest::newRow("repeated watch addresses with ampersands")
        << repeat(u"youtube.com/watch?a&v=x&"_s) << Platform::unknown << none;
    // The first "watch?" reaches across all the repeats to the last "&", where the 7-character id
    // stands.
    QTest::newRow("watch addresses, id at the very end")
        << repeat(u"youtube.com/watch?a&"_s) + u"v=abcdefg"_s << Platform::youtube
        << std::optional<QString>(u"abcdefg"_s);
    QTest::newRow("one address without white space")
        << u"https://"_s + repeat(u"a"_s) << Platform::unknown << none;
    QTest::newRow("tiktok handles without a slash")
        << u"x "_s + repeat(u"tiktok.com/@a"_s) << Platform::unknown << none;
    QTest::newRow("words then a link")
        << repeat(u"lorem ipsum "_s) + u"https://youtu.be/dQw4w9WgXcQ"_s << Platform::youtube
        << std::optional<QString>(u"dQw4w9WgXcQ"_s);
    // Each ".mp4" is followed by "x", the last one too, so none stands at the end or before "?".
    QTest::newRow("many extensions")
        << u"https://"_s + repeat(u".mp4x"_s) << Platform::unknown << none;
}

void TestLinks::hugeInputs()
{
    QFETCH(QString, text);
    QFETCH(Platform, platform);
    QFETCH(std::optional<QString>, id);

    const ParsedLink link = parseLink(text);
    QCOMPARE(link.platform, platform);
    QCOMPARE(link.id, id);
}

// Runs without an application object, as the tests here need no event loop.
QTEST_APPLESS_MAIN(TestLinks)
#include "tst_links.moc"
