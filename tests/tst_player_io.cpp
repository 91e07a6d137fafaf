#include "core/links.h"
#include "player/player_view_io.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The two wire contracts of the player page, without a web engine: the event type that a page
// message yields, and the page address built for a link; and which of the page's requests for
// a new window open a link outside the app.
class TestPlayerIo : public QObject {
    Q_OBJECT

private slots:
    void eventType_data();
    void eventType();
    void pageUrl_data();
    void pageUrl();
    void newWindows_data();
    void newWindows();
    void youTubePlayerDocuments_data();
    void youTubePlayerDocuments();
};

void TestPlayerIo::eventType_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("type");  // null: the message is dropped

    QTest::newRow("playing") << u"{\"dp\":true,\"type\":\"playing\"}"_s << u"playing"_s;
    QTest::newRow("tick with decimals") << u"{\"dp\":true,\"type\":\"tick:12.5\"}"_s
                                        << u"tick:12.5"_s;
    QTest::newRow("members after the type")
        << u"{\"dp\":true,\"type\":\"ended\",\"at\":3,\"why\":\"end\"}"_s << u"ended"_s;
    QTest::newRow("two events: the first") << u"{\"dp\":true,\"type\":\"paused\"}"
                                              u"{\"dp\":true,\"type\":\"playing\"}"_s
                                           << u"paused"_s;
    QTest::newRow("spaces") << u"{\"dp\": true, \"type\": \"playing\"}"_s << QString();
    QTest::newRow("other order") << u"{\"type\":\"playing\",\"dp\":true}"_s << QString();
    QTest::newRow("dp false") << u"{\"dp\":false,\"type\":\"playing\"}"_s << QString();
    QTest::newRow("hyphen in the type") << u"{\"dp\":true,\"type\":\"play-ing\"}"_s << QString();
    QTest::newRow("space in the type") << u"{\"dp\":true,\"type\":\"play ing\"}"_s << QString();
    QTest::newRow("accented letter") << u"{\"dp\":true,\"type\":\"paus\u00e9\"}"_s << QString();
    QTest::newRow("Arabic-Indic digit") << u"{\"dp\":true,\"type\":\"tick:\u0663\"}"_s
                                        << QString();
    QTest::newRow("empty type") << u"{\"dp\":true,\"type\":\"\"}"_s << QString();
    QTest::newRow("an error") << u"{\"dp\":true,\"type\":\"error:embedding_refused\"}"_s
                              << u"error:embedding_refused"_s;
    QTest::newRow("a dropped one, then a good one")
        << u"{\"dp\":true,\"type\":\"bad type\"} {\"dp\":true,\"type\":\"ended\"}"_s
        << u"ended"_s;
}

void TestPlayerIo::eventType()
{
    QFETCH(QString, message);
    QFETCH(QString, type);
    QCOMPARE(pageEventType(message), type.isNull() ? std::nullopt : std::optional(type));
}

void TestPlayerIo::pageUrl_data()
{
    QTest::addColumn<QUrl>("base");
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("id");       // null: the link has none
    QTest::addColumn<QString>("address");  // as sent, fully encoded; empty: no page

    const QUrl local(u"http://127.0.0.1:41234"_s);
    const QUrl hosted(u"https://player.example/"_s);
    const int video = int(Platform::genericVideo);
    QTest::newRow("file with ? and &")
        << local << video << u"https://cdn.example/v/clip.mp4?x=1&y=2#t"_s << QString()
        << u"http://127.0.0.1:41234/player?p=video&src="
           u"https%3A%2F%2Fcdn.example%2Fv%2Fclip.mp4%3Fx%3D1%26y%3D2%23t"_s;
    QTest::newRow("file, the characters encodeURIComponent keeps")
        << hosted << video << u"https://cdn.example/it's(1)!~*_-.mp4?a=b;c+d"_s << QString()
        << u"https://player.example/player?p=video&src="
           u"https%3A%2F%2Fcdn.example%2Fit's(1)!~*_-.mp4%3Fa%3Db%3Bc%2Bd"_s;
    QTest::newRow("file, UTF-8 and a percent sign")
        << local << video << u"https://cdn.example/caf\u00e9%20.m3u8"_s << QString()
        << u"http://127.0.0.1:41234/player?p=video&src="
           u"https%3A%2F%2Fcdn.example%2Fcaf%C3%A9%2520.m3u8"_s;
    QTest::newRow("youtube")
        << hosted << int(Platform::youtube) << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=1"_s
        << u"dQw4w9WgXcQ"_s << u"https://player.example/player?p=youtube&id=dQw4w9WgXcQ"_s;
    QTest::newRow("tiktok")
        << local << int(Platform::tiktok)
        << u"https://www.tiktok.com/@someone/video/7350000000000000001"_s
        << u"7350000000000000001"_s
        << u"http://127.0.0.1:41234/player?p=tiktok&id=7350000000000000001"_s;
    QTest::newRow("youtube without an id: no page")
        << local << int(Platform::youtube) << u"https://www.youtube.com/"_s << QString()
        << QString();
    QTest::newRow("facebook: no page") << local << int(Platform::meta)
                                       << u"https://www.facebook.com/watch?v=1"_s << QString()
                                       << QString();
}

void TestPlayerIo::pageUrl()
{
    QFETCH(QUrl, base);
    QFETCH(int, platform);
    QFETCH(QString, url);
    QFETCH(QString, id);
    QFETCH(QString, address);
    ParsedLink link{Platform(platform), url};
    if (!id.isNull())
        link.id = id;
    const QUrl page = playerPageUrl(base, link);
    QCOMPARE(page.toString(QUrl::FullyEncoded), address);
    QCOMPARE(QString::fromLatin1(page.toEncoded()), address);
}

void TestPlayerIo::newWindows_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("userInitiated");
    QTest::addColumn<bool>("opened");
    const QUrl watch(u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s);
    QTest::newRow("a click on a web link") << watch << true << true;
    QTest::newRow("plain http") << QUrl(u"http://example.com/"_s) << true << true;
    QTest::newRow("opened by a script") << watch << false << false;
    QTest::newRow("a file") << QUrl(u"file:///etc/passwd"_s) << true << false;
    QTest::newRow("a script address") << QUrl(u"javascript:alert(1)"_s) << true << false;
    QTest::newRow("another scheme") << QUrl(u"tiktok://video/1"_s) << true << false;
}

void TestPlayerIo::newWindows()
{
    QFETCH(QUrl, url);
    QFETCH(bool, userInitiated);
    QFETCH(bool, opened);
    PlayerViewState io;
    QSignalSpy links(&io, &PlayerViewState::linkOpened);
    io.newWindowRequested(url, userInitiated);
    QCOMPARE(links.count(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(links.first().first().toUrl(), url);
}

void TestPlayerIo::youTubePlayerDocuments_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("named");
    QTest::newRow("embed") << u"https://www.youtube.com/embed/dQw4w9WgXcQ?enablejsapi=1"_s << true;
    QTest::newRow("embed without cookies") << u"https://www.youtube-nocookie.com/embed/x"_s << true;
    QTest::newRow("the API script") << u"https://www.youtube.com/iframe_api"_s << false;
    QTest::newRow("a watch page") << u"https://www.youtube.com/watch?v=x"_s << false;
    QTest::newRow("plain http") << u"http://www.youtube.com/embed/x"_s << false;
    QTest::newRow("another host") << u"https://www.youtube.com.example/embed/x"_s << false;
    QTest::newRow("another site's embed") << u"https://player.example/embed/x"_s << false;
}

// Only requests for YouTube's player documents are sent with the app's name.
void TestPlayerIo::youTubePlayerDocuments()
{
    QFETCH(QString, address);
    QFETCH(bool, named);
    QCOMPARE(isYouTubePlayerDocument(QUrl(address)), named);
    QCOMPARE(embedderReferer(), QByteArray("https://app.quillmoor.quillmoor/"));
}

QTEST_APPLESS_MAIN(TestPlayerIo)
#include "tst_player_io.moc"
