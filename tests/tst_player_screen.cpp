#include "platform/full_screen.h"
#include "player/app_pip.h"
#include "service/quillmoor_service.h"
#include "state/queue.h"
#include "state/router.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/platform_stand_ins.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHttpServerResponder>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using namespace Qt::StringLiterals;

// The player screen end to end, in the real window under a window manager: the app's own page
// server, the real web engine, local clips and the platforms' stand-ins.
class TestPlayerScreen : public QObject {
    Q_OBJECT

public:
    explicit TestPlayerScreen(quint16 standInPort) : m_platforms(standInPort) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playsThroughTheQueue();
    void aSlowPageShowsThatItLoads();
    void videoFillsTheWindow();
    void errorsAreShown_data();
    void errorsAreShown();
    void errorInBothLanguages();
    void linksWithoutAPlayer_data();
    void linksWithoutAPlayer();
    void failingEntryGivesWayToTheNext();
    void fullScreenFromThePage();
    void fullScreenByKey();
    void linksInsideThePlayerOpenOutside_data();
    void linksInsideThePlayerOpenOutside();
    void aPauseWhileTheNextLoadsHolds();
    void leavingThePlayerEndsPlaying();
    void pictureInPicture_data();
    void pictureInPicture();
    void queuePlaysOnInPictureInPicture();
    void minimisedWithTheSetting_data();
    void minimisedWithTheSetting();
    void resumesWhereTheAppQuit();
    void anEndedVideoStartsOver();
    void speedIsKeptAndApplied();

private:
    // The harness on the player screen for `links`, in a 1280 x 800 window.
    void play(const QStringList &links);
    QString text(const QString &objectName) const;
    bool shown(const QString &objectName) const;
    QQuickWindow *window() const { return m_harness->window(); }
    // Clicks the middle of the video's frame, `count` times in a row.
    void clickVideo(int count = 1);
    // The web view of the player shown.
    QObject *webView() const;
    // What `script` gives in the player's page, as text (through the page's title).
    QString evaluate(const QString &script) const;
    // The app quits and starts again on the same preferences (kept in m_profile).
    void restart();
    // Plays `link` alone, moved to `seconds` once its page knows its length.
    void playFrom(const QString &link, double seconds);

    QTemporaryDir m_profile;
    QuillmoorService m_pages;
    MediaServer m_media;
    MediaServer m_noCors{MediaServer::Cors::none};
    PlatformStandIns m_platforms;
    std::unique_ptr<AppHarness> m_harness;
    std::vector<QHttpServerResponder> m_unanswered;  // requests to /unanswered/, held open
};

void TestPlayerScreen::initTestCase()
{
    m_media.http.route(u"/unanswered/<arg>"_s,
                       [this](const QString &, const QHttpServerRequest &, QHttpServerResponder &&responder) {
                           m_unanswered.push_back(std::move(responder));
                       });
    QVERIFY(m_pages.listen());
    QVERIFY(m_media.listening());
    QVERIFY(m_platforms.listening());
}

void TestPlayerScreen::init()
{
    m_harness = std::make_unique<AppHarness>(Endpoints{QUrl(), m_pages.baseUrl()},
                                             m_profile.filePath(u"preferences.json"_s));
}

void TestPlayerScreen::restart()
{
    m_harness->app.quit();
    m_harness.reset();
    init();
}

void TestPlayerScreen::cleanup()
{
    m_harness.reset();
    QFile::remove(m_profile.filePath(u"preferences.json"_s));
}

void TestPlayerScreen::play(const QStringList &links)
{
    window()->resize(1280, 800);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    m_harness->state.queueProvider().start(links);
    m_harness->app.router()->showPlayer();
    QTRY_COMPARE(m_harness->screen()->objectName(), u"playerScreen"_s);
}

QString TestPlayerScreen::text(const QString &objectName) const
{
    QQuickItem *item = m_harness->find(objectName);
    return item ? item->property("text").toString() : QString();
}

bool TestPlayerScreen::shown(const QString &objectName) const
{
    QQuickItem *item = m_harness->find(objectName);
    return item && item->isVisible();
}

void TestPlayerScreen::clickVideo(int count)
{
    QQuickItem *frame = m_harness->find(u"playerFrame"_s);
    QVERIFY(frame);
    const QPoint centre = frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint();
    // The pointer comes over the video first, as a person's would: the web engine routes a
    // click to the frame under the pointer.
    QTest::mouseMove(window(), centre);
    for (int n = 0; n < count; ++n)
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre);
}

QObject *TestPlayerScreen::webView() const
{
    QQuickItem *view = m_harness->find(u"playerView"_s);
    const auto children = view ? view->children() : QObjectList();
    const auto found = std::find_if(children.begin(), children.end(), [](QObject *child) {
        return child->inherits("QQuickWebEngineView");
    });
    return found != children.end() ? *found : nullptr;
}

QString TestPlayerScreen::evaluate(const QString &script) const
{
    QMetaObject::invokeMethod(webView(), "runJavaScript",
                              Q_ARG(QString, u"document.title = String("_s + script + u')'));
    return webView()->property("title").toString();
}

void TestPlayerScreen::playsThroughTheQueue()
{
    const QString first = m_media.url(u"clip-3s.webm"_s).toString();
    const QString second = first + u"?again"_s;
    play({first, second});
    AppHarness &harness = *m_harness;

    // Playing, then paused and resumed from the controls.
    QTRY_VERIFY_WITH_TIMEOUT(harness.videoPlays(), 30000);
    QCOMPARE(text(u"toggleButton"_s), u"Pause"_s);
    QCOMPARE(text(u"nextButton"_s), u"Next (1)"_s);
    QMetaObject::invokeMethod(harness.find(u"toggleButton"_s), "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(!harness.state.playingProvider().value(), 10000);
    QCOMPARE(text(u"toggleButton"_s), u"Play"_s);
    QMetaObject::invokeMethod(harness.find(u"toggleButton"_s), "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(harness.state.playingProvider().value(), 10000);
    QTRY_COMPARE(text(u"toggleButton"_s), u"Pause"_s);
    // Playing again, a moment into the clip, whose picture shows by then.
    harness.screenshot(u"player.png"_s);
    // The same in German, the C++-made texts too.
    harness.state.langProvider().set(u"de"_s);
    QTRY_COMPARE(text(u"nextButton"_s), u"Nächstes (1)"_s);
    QCOMPARE(text(u"toggleButton"_s), u"Pause"_s);
    QCOMPARE(text(u"playerNote"_s), u"Direkte Videodatei: Der Player Ihres Systems wird verwendet."_s);
    harness.screenshot(u"player-de.png"_s);
    harness.state.langProvider().set(u"en"_s);

    // The clip ends: the second link's page plays, and ending it ends the queue.
    QTRY_COMPARE_WITH_TIMEOUT(harness.state.queueProvider().value().index, 1, 30000);
    QTRY_COMPARE(harness.state.recentProvider().value().value(0), second);
    QCOMPARE(text(u"nextButton"_s), u"Next"_s);
    QObject *notice = window()->findChild<QObject *>(u"notice"_s);
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->property("visible").toBool(), 30000);
    QCOMPARE(notice->property("text").toString(), u"End of the queue."_s);
    QCOMPARE(harness.state.queueProvider().value().index, 1);
    QCOMPARE(harness.state.recentProvider().value(), QStringList({second, first}));
}

// While a page has not said whether its video plays, the player turns a spinner, which a screen
// reader hears; a video that plays has none.
void TestPlayerScreen::aSlowPageShowsThatItLoads()
{
    play({m_media.base().resolved(QUrl(u"unanswered/clip.webm"_s)).toString()});
    QQuickItem *spinner = m_harness->find(u"loadingSpinner"_s);
    QVERIFY(spinner);
    QTRY_VERIFY_WITH_TIMEOUT(spinner->isVisible() && spinner->property("running").toBool(), 5000);
    QCOMPARE(QAccessible::queryAccessibleInterface(spinner)->text(QAccessible::Name),
             u"Loading the video"_s);
    // Past half a second it keeps turning: one that stopped as its delay ran out would be gone.
    QTest::qWait(1000);
    QVERIFY(spinner->isVisible());

    m_harness->state.queueProvider().start({m_media.url(u"clip-60s.webm"_s).toString()});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QTRY_VERIFY(!m_harness->find(u"loadingSpinner"_s)->isVisible());
}

// In a 1280 x 800 window the video is far wider than the other screens' column, keeps its
// aspect ratio, and leaves the badges, the note and the controls in sight without scrolling.
void TestPlayerScreen::videoFillsTheWindow()
{
    play({m_media.url(u"clip-60s.webm"_s).toString()});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    m_harness->waitForScreens();
    QQuickItem *frame = m_harness->find(u"playerFrame"_s);
    QVERIFY(frame->width() > 720);  // the other screens' column
    QVERIFY(qAbs(frame->width() / frame->height() - 16.0 / 9.0) < 0.01);
    // As large as the room allows: as wide or as tall as it.
    QQuickItem *stage = frame->parentItem();
    QVERIFY(qFuzzyCompare(frame->width(), stage->width()) || qFuzzyCompare(frame->height(), stage->height()));
    for (const QString &name : {u"badgeRow"_s, u"playerNote"_s, u"playerControls"_s}) {
        QQuickItem *item = m_harness->find(name);
        QVERIFY2(item && item->isVisible(), qPrintable(name));
        const QRectF onScreen = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QVERIFY2(onScreen.bottom() <= window()->height(), qPrintable(name));
    }

    // A portrait TikTok is as tall as the room allows, 9:16.
    m_harness->state.queueProvider().start(
        {u"https://www.tiktok.com/@standin/video/"_s + PlatformStandIns::tikTokId});
    QTRY_VERIFY(qAbs(frame->width() / frame->height() - 9.0 / 16.0) < 0.01);
    QVERIFY(frame->height() > 400);
}

void TestPlayerScreen::errorsAreShown_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("why");
    QTest::newRow("a file that is not there")
        << m_media.url(u"missing.webm"_s).toString() << u"This video wasn't found on its server."_s;
    QTest::newRow("a file that is not there, on a server without CORS")
        << m_noCors.url(u"missing.webm"_s).toString() << u"This video wasn't found on its server."_s;
    QTest::newRow("a YouTube video that may not be embedded")
        << u"https://youtu.be/Yt_error_150"_s
        << u"Its owner doesn't let it play in other apps. Open it on the site to watch it."_s;
    QTest::newRow("the TikTok player's error")
        << u"https://www.tiktok.com/@standin/video/"_s + PlatformStandIns::tikTokErrorId
        << u"It may have been removed or made private. Open it on the site to check."_s;
    QTest::newRow("a missing HLS playlist")
        << m_media.url(u"missing.m3u8"_s).toString() << u"This video wasn't found on its server."_s;
    QTest::newRow("an HLS stream from a server without CORS")
        << m_noCors.url(u"hls-clip.m3u8"_s).toString()
        << u"This server doesn't let other apps play its stream."_s;
}

void TestPlayerScreen::errorsAreShown()
{
    QFETCH(QString, link);
    QFETCH(QString, why);
    play({link});
    QTRY_VERIFY_WITH_TIMEOUT(shown(u"playerError"_s), 30000);
    QCOMPARE(text(u"errorTitle"_s), u"This video can't be played"_s);
    QCOMPARE(text(u"errorText"_s), why);
    // Nothing plays, and no control says otherwise.
    QVERIFY(!m_harness->state.playingProvider().value());
    QVERIFY(!shown(u"toggleButton"_s));
    QVERIFY(!shown(u"errorNext"_s));
    QVERIFY(!shown(u"countdown"_s));

    m_harness->click(m_harness->find(u"errorOpenOriginal"_s));
    QCOMPARE(m_harness->opened, QList{QUrl(link)});

    // Trying again loads the page again, which fails again.
    m_harness->click(m_harness->find(u"errorRetry"_s));
    QTRY_VERIFY(!shown(u"playerError"_s));
    QTRY_VERIFY_WITH_TIMEOUT(shown(u"playerError"_s), 30000);
}

void TestPlayerScreen::errorInBothLanguages()
{
    play({u"https://youtu.be/Yt_error_100"_s, m_media.url(u"clip-60s.webm"_s).toString()});
    QTRY_VERIFY_WITH_TIMEOUT(shown(u"playerError"_s), 30000);
    QVERIFY(shown(u"errorNext"_s));
    m_harness->click(m_harness->find(u"cancelCountdown"_s));
    QTRY_VERIFY(!shown(u"countdown"_s));
    m_harness->screenshot(u"player-error-en.png"_s);
    m_harness->state.langProvider().set(u"fr"_s);
    QTRY_COMPARE(text(u"errorTitle"_s), u"Impossible de lire cette vidéo"_s);
    QCOMPARE(text(u"errorRetry"_s), u"Réessayer"_s);
    m_harness->screenshot(u"player-error-fr.png"_s);
}

void TestPlayerScreen::linksWithoutAPlayer_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("Facebook: the next entry") << u"https://www.facebook.com/watch?v=1234567890"_s
                                              << u"notSupportedPage"_s << u"notSupportedNext"_s;
    QTest::newRow("a TikTok live: open it outside") << u"https://www.tiktok.com/@someone/live"_s
                                                    << u"livePage"_s << u"openOriginal"_s;
}

// Facebook's page offers the next entry, a TikTok live's opens it outside the app; neither
// shows a player, and each is gone once a video plays.
void TestPlayerScreen::linksWithoutAPlayer()
{
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(QString, button);
    const QString clip = m_media.url(u"clip-60s.webm"_s).toString();
    play({link, clip});
    QTRY_VERIFY(shown(page));
    QVERIFY(!shown(u"playerFrame"_s));
    QVERIFY(!m_harness->find(u"playerView"_s));
    QVERIFY(shown(button));
    m_harness->click(m_harness->find(button));
    if (button == u"openOriginal") {
        QCOMPARE(m_harness->opened, QList{QUrl(link)});
        m_harness->app.router()->go(Router::Route::Home);
        play({clip});
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QVERIFY(!m_harness->find(page));
}

// A queue plays through: the failing entry shows why, counts down, and the next one plays.
void TestPlayerScreen::failingEntryGivesWayToTheNext()
{
    const QString good = m_media.url(u"clip-60s.webm"_s).toString();
    play({m_media.url(u"missing.webm"_s).toString(), good});
    QTRY_VERIFY_WITH_TIMEOUT(shown(u"countdown"_s), 30000);
    QCOMPARE(text(u"countdownText"_s), u"Next video in 5 s"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_harness->state.queueProvider().value().current(),
                              std::optional(good), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QVERIFY(!shown(u"playerError"_s));
    QVERIFY(shown(u"toggleButton"_s));
}

// The video's own full-screen control (a double click on it) takes the window full screen with
// the video alone on black; Esc gives the window back as it was, maximised included.
void TestPlayerScreen::fullScreenFromThePage()
{
    play({m_media.url(u"clip-60s.webm"_s).toString()});
    window()->showMaximized();
    QTRY_COMPARE(window()->visibility(), QWindow::Maximized);
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    m_harness->waitForScreens();

    // The video takes clicks once the web engine knows where it is on screen: double-click
    // until it goes full screen.
    QVERIFY(QTest::qWaitFor([this] {
        clickVideo(2);
        return QTest::qWaitFor([this] { return m_harness->app.fullScreen()->active(); }, 2000);
    }, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::FullScreen, 10000);
    QTRY_VERIFY(!shown(u"backLink"_s));
    QVERIFY(!shown(u"playerControls"_s));
    QQuickItem *frame = m_harness->find(u"playerFrame"_s);
    QTRY_COMPARE(frame->width(), qreal(window()->width()));

    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::Maximized, 10000);
    QVERIFY(!m_harness->app.fullScreen()->active());
    QTRY_VERIFY(shown(u"playerControls"_s));
}

void TestPlayerScreen::fullScreenByKey()
{
    play({m_media.url(u"clip-60s.webm"_s).toString()});
    QTRY_COMPARE(window()->visibility(), QWindow::Windowed);
    m_harness->waitForScreens();

    QTest::keyClick(window(), Qt::Key_F);
    QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::FullScreen, 10000);
    QTest::keyClick(window(), Qt::Key_F11);
    QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::Windowed, 10000);
    QTest::keyClick(window(), Qt::Key_F11);
    QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::FullScreen, 10000);
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::Windowed, 10000);

    // Leaving the player leaves full screen too.
    QTest::keyClick(window(), Qt::Key_F);
    QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::FullScreen, 10000);
    m_harness->app.router()->go(Router::Route::Home);
    QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::Windowed, 10000);
}

void TestPlayerScreen::linksInsideThePlayerOpenOutside_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("to a new window") << PlatformStandIns::tikTokLinksId;
    QTest::newRow("to the whole page") << PlatformStandIns::tikTokTopLinkId;
}

// A link the user clicks inside the player opens in the browser, and the player stays; a
// window the player opens by itself does not open at all, and the app never opens a web
// window of its own.
void TestPlayerScreen::linksInsideThePlayerOpenOutside()
{
    QFETCH(QString, id);
    play({u"https://www.tiktok.com/@standin/video/"_s + id});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QVERIFY(m_harness->opened.isEmpty());  // the window its script asked for
    m_harness->waitForScreens();
    const QUrl page = webView()->property("url").toUrl();
    // The player's frame takes clicks once the web engine knows where it is on screen, a
    // moment after it shows: click until one opens the link.
    QVERIFY(QTest::qWaitFor([this] {
        clickVideo();
        return QTest::qWaitFor([this] { return !m_harness->opened.isEmpty(); }, 500);
    }, 15000));
    for (const QUrl &url : std::as_const(m_harness->opened))
        QCOMPARE(url, QUrl(PlatformStandIns::creatorPage));
    const auto windows = QGuiApplication::topLevelWindows();
    QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWindow *w) { return w->isVisible(); }), 1);
    QCOMPARE(webView()->property("url").toUrl(), page);
}

// Paused right after Next, while the next page loads: the pause holds once that page is ready,
// and the desktop is told so all along.
void TestPlayerScreen::aPauseWhileTheNextLoadsHolds()
{
    const QString first = m_media.url(u"clip-60s.webm"_s).toString();
    play({first, first + u"?next"_s});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    MediaControls &controls = m_harness->app.mediaControls();

    controls.next();
    QCOMPARE(controls.status(), MediaControls::Status::Playing);  // asked to play, loading
    controls.pause();
    QCOMPARE(controls.status(), MediaControls::Status::Paused);
    QCOMPARE(text(u"toggleButton"_s), u"Play"_s);
    QQuickItem *view = m_harness->find(u"playerView"_s);
    QSignalSpy events(view, SIGNAL(event(QString)));
    QTRY_VERIFY_WITH_TIMEOUT(events.contains(QVariantList{u"ready"_s}), 30000);
    // The page obeyed: its video stands still, paused.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(u"document.querySelector('video').paused"_s), u"true"_s, 10000);
    QCOMPARE(controls.status(), MediaControls::Status::Paused);
    QVERIFY(!m_harness->state.playingProvider().value());
    QCOMPARE(m_harness->state.queueProvider().value().index, 1);
}

// Leaving the player ends playing at once, whatever its page says last; a screen pushed over
// it does not.
void TestPlayerScreen::leavingThePlayerEndsPlaying()
{
    play({m_media.url(u"clip-60s.webm"_s).toString()});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    Router &router = *m_harness->app.router();
    router.push(Router::Route::History);
    QVERIFY(m_harness->state.playingProvider().value());
    router.back();
    QTRY_COMPARE(m_harness->screen()->objectName(), u"playerScreen"_s);
    QVERIFY(m_harness->state.playingProvider().value());

    router.back();
    QVERIFY(!m_harness->state.playingProvider().value());
    QCOMPARE(m_harness->app.mediaControls().status(), MediaControls::Status::Stopped);
    m_harness->waitForScreens();
    QVERIFY(!m_harness->state.playingProvider().value());
}

void TestPlayerScreen::pictureInPicture_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QSize>("mini");
    QTest::addColumn<QString>("screenshot");
    QTest::addColumn<bool>("byRaise");  // left by the media controls' Raise, else by Esc
    const QString clip = m_media.url(u"clip-60s.webm"_s).toString();
    const QString tikTok = u"https://www.tiktok.com/@standin/video/"_s + PlatformStandIns::tikTokId;
    QTest::newRow("a clip, from a window") << clip << false << QSize(480, 270) << u"pip-16x9.png"_s << false;
    QTest::newRow("a clip, from a maximised window") << clip << true << QSize(480, 270) << QString() << false;
    QTest::newRow("TikTok, left by Raise") << tikTok << false << QSize(270, 480) << u"pip-portrait.png"_s << true;
}

// P makes the window itself a small player with the video's shape that stays above other
// windows, in the screen's bottom-right corner, the same page playing on in it; Esc, or the
// media controls' Raise, gives the window back exactly as it was.
void TestPlayerScreen::pictureInPicture()
{
    QFETCH(QString, link);
    QFETCH(bool, maximised);
    QFETCH(QSize, mini);
    QFETCH(QString, screenshot);
    QFETCH(bool, byRaise);
    play({link});
    if (maximised) {
        window()->showMaximized();
        QTRY_COMPARE(window()->visibility(), QWindow::Maximized);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    m_harness->waitForScreens();
    const QRect before = window()->geometry();
    QQuickItem *view = m_harness->find(u"playerView"_s);
    evaluate(u"window.marked = 'before'"_s);
    QTRY_COMPARE(evaluate(u"window.marked"_s), u"before"_s);

    QTest::keyClick(window(), Qt::Key_P);
    QVERIFY(m_harness->app.pip()->inPip());
    QTRY_COMPARE_WITH_TIMEOUT(window()->size(), mini, 10000);
    const QRect room = window()->screen()->availableGeometry();
    QTRY_COMPARE_WITH_TIMEOUT(window()->geometry().bottomRight(),
                              room.bottomRight() - QPoint(AppPip::cornerMargin, AppPip::cornerMargin), 10000);
    const auto states = [this] {
        QProcess xprop;
        xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window()->winId()), u"_NET_WM_STATE"_s});
        xprop.waitForFinished(10000);
        return QString::fromUtf8(xprop.readAllStandardOutput());
    };
    QTRY_VERIFY_WITH_TIMEOUT(states().contains(u"_NET_WM_STATE_ABOVE"_s), 10000);
    QCOMPARE(window()->title(), u"Quillmoor — picture in picture"_s);
    // The same player and page: nothing was loaded again.
    QCOMPARE(m_harness->find(u"playerView"_s), view);
    QCOMPARE(evaluate(u"window.marked"_s), u"before"_s);
    QTRY_VERIFY(!shown(u"playerControls"_s));
    QVERIFY(shown(u"pipChrome"_s));
    // The video goes on showing in the mini player.
    QTRY_VERIFY_WITH_TIMEOUT(window()->grabWindow().pixelColor(mini.width() / 2, mini.height() / 3)
                                 .lightness() > 20, 10000);
    if (!screenshot.isEmpty())
        m_harness->screenshotOfScreen(screenshot);

    if (byRaise)
        m_harness->app.mediaControls().raise();
    else
        QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!m_harness->app.pip()->inPip());
    QTRY_COMPARE_WITH_TIMEOUT(window()->geometry(), before, 10000);
    QCOMPARE(window()->visibility(), maximised ? QWindow::Maximized : QWindow::Windowed);
    QTRY_VERIFY_WITH_TIMEOUT(!states().contains(u"_NET_WM_STATE_ABOVE"_s), 10000);
    QCOMPARE(m_harness->screen()->objectName(), u"playerScreen"_s);
    QTRY_VERIFY(shown(u"playerControls"_s));
    QVERIFY(!shown(u"pipChrome"_s));
    QCOMPARE(m_harness->find(u"playerView"_s), view);
}

// The queue plays through in the mini player.
void TestPlayerScreen::queuePlaysOnInPictureInPicture()
{
    const QString first = m_media.url(u"clip-3s.webm"_s).toString();
    play({first, first + u"?next"_s});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    m_harness->waitForScreens();
    QTest::keyClick(window(), Qt::Key_P);
    QVERIFY(m_harness->app.pip()->inPip());
    QTRY_COMPARE_WITH_TIMEOUT(m_harness->state.queueProvider().value().index, 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QVERIFY(m_harness->app.pip()->inPip());
    QCOMPARE(window()->size(), QSize(480, 270));
}

void TestPlayerScreen::minimisedWithTheSetting_data()
{
    QTest::addColumn<bool>("setting");
    QTest::newRow("on: the mini player") << true;
    QTest::newRow("off: paused") << false;
}

// With the setting on, a playing clip minimised comes back as the mini player and plays on;
// off, it pauses as always.
void TestPlayerScreen::minimisedWithTheSetting()
{
    QFETCH(bool, setting);
    m_harness->app.pip()->setAutoOnMinimise(setting);
    play({m_media.url(u"clip-60s.webm"_s).toString()});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    m_harness->waitForScreens();
    window()->showMinimized();
    if (setting) {
        QTRY_VERIFY_WITH_TIMEOUT(m_harness->app.pip()->inPip(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibility(), QWindow::Windowed, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(window()->size(), QSize(480, 270), 10000);
        QVERIFY(m_harness->state.playingProvider().value());
        QTRY_COMPARE(evaluate(u"document.querySelector('video').paused"_s), u"false"_s);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!m_harness->state.playingProvider().value(), 10000);
        QVERIFY(!m_harness->app.pip()->inPip());
    }
}

void TestPlayerScreen::playFrom(const QString &link, double seconds)
{
    play({link});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->player()->duration() > 0, 10000);
    m_harness->player()->seekTo(seconds);
}

// A 3-minute video left at 1:00 by quitting the app starts there at the next start, says so,
// and starts over from its beginning when asked.
void TestPlayerScreen::resumesWhereTheAppQuit()
{
    const QString clip = m_media.url(u"clip-180s.webm"_s).toString();
    playFrom(clip, 60);
    // Playing on from there, as the page says.
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->player()->position() >= 61, 10000);
    const double left = m_harness->player()->position();
    QVERIFY(left < 90);

    restart();
    play({clip});
    QTRY_VERIFY_WITH_TIMEOUT(shown(u"resumeLine"_s), 30000);
    const int at = int(left);
    const QString time = u"1:%1"_s.arg(at - 60, 2, 10, QChar(u'0'));
    QCOMPARE(text(u"resumeText"_s), u"Resumed at %1 ·"_s.arg(time));
    QCOMPARE(text(u"startOver"_s), u"Start over"_s);
    QVERIFY(m_harness->player()->position() >= at);
    // The page plays from there, its picture shown: its ticks say so.
    QQuickItem *view = m_harness->find(u"playerView"_s);
    QSignalSpy events(view, SIGNAL(event(QString)));
    QTRY_VERIFY_WITH_TIMEOUT(events.count() >= 2, 10000);
    QVERIFY(m_harness->player()->position() >= at);
    QVERIFY(shown(u"resumeLine"_s));
    m_harness->screenshot(u"player-resume-en.png"_s);
    m_harness->state.langProvider().set(u"fr"_s);
    QTRY_COMPARE(text(u"resumeText"_s), u"Reprise à %1 ·"_s.arg(time));
    QCOMPARE(text(u"startOver"_s), u"Recommencer"_s);
    QCOMPARE(m_harness->find(u"speedBox"_s)->property("displayText").toString(), u"1×"_s);
    m_harness->screenshot(u"player-resume-fr.png"_s);

    m_harness->click(m_harness->find(u"startOver"_s));
    QTRY_VERIFY(!shown(u"resumeLine"_s));
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->player()->position() < 30, 10000);
    QTRY_COMPARE(evaluate(u"document.querySelector('video').currentTime < 30"_s), u"true"_s);
    QCOMPARE(m_harness->state.positionsProvider().place(clip), std::nullopt);
}

// A video played to its end forgets its place: played again, it starts at its beginning.
void TestPlayerScreen::anEndedVideoStartsOver()
{
    const QString clip = m_media.url(u"clip-180s.webm"_s).toString();
    playFrom(clip, 100);
    QTRY_VERIFY(m_harness->state.positionsProvider().place(clip).value_or(0) >= 100);
    QTest::keyClick(window(), Qt::Key_End);
    QTRY_VERIFY_WITH_TIMEOUT(!m_harness->state.playingProvider().value(), 10000);  // ended
    QCOMPARE(m_harness->state.positionsProvider().place(clip), std::nullopt);

    restart();
    play({clip});
    QCOMPARE(m_harness->player()->pageUrl().query().contains(u"start="), false);
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QVERIFY(!shown(u"resumeLine"_s));
    QVERIFY(m_harness->player()->position() < 30);
}

// The speed chosen on the control survives a restart and reaches every player that has one;
// TikTok's has none, and its control says so.
void TestPlayerScreen::speedIsKeptAndApplied()
{
    play({m_media.url(u"clip-60s.webm"_s).toString()});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QQuickItem *box = m_harness->find(u"speedBox"_s);
    QVERIFY(box && box->isEnabled());
    QCOMPARE(box->property("displayText").toString(), u"1×"_s);
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 5));
    QTRY_COMPARE(box->property("displayText").toString(), u"1.5×"_s);
    QTRY_COMPARE(evaluate(u"document.querySelector('video').playbackRate"_s), u"1.5"_s);

    restart();
    m_platforms.asked.clear();
    play({m_media.url(u"clip-180s.webm"_s).toString(),
          u"https://youtu.be/"_s + PlatformStandIns::youTubeLongId,
          u"https://www.tiktok.com/@standin/video/"_s + PlatformStandIns::tikTokLongId});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    box = m_harness->find(u"speedBox"_s);
    QCOMPARE(box->property("displayText").toString(), u"1.5×"_s);
    QTRY_COMPARE(evaluate(u"document.querySelector('video').playbackRate"_s), u"1.5"_s);
    QMetaObject::invokeMethod(box->property("popup").value<QObject *>(), "open");
    QTRY_VERIFY(box->property("popup").value<QObject *>()->property("opened").toBool());
    m_harness->screenshot(u"player-speed.png"_s);
    QMetaObject::invokeMethod(box->property("popup").value<QObject *>(), "close");

    m_harness->player()->next();
    QTRY_VERIFY_WITH_TIMEOUT(m_platforms.asked.contains(u"youtube setPlaybackRate(1.5)"_s), 30000);

    m_harness->player()->next();
    QTRY_VERIFY(!box->isEnabled());
    QVERIFY(text(u"playerNote"_s).contains(u"normal speed only"_s));
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QCOMPARE(m_harness->state.speedProvider().value(), 1.5);  // kept for the next video
}

int main(int argc, char *argv[])
{
    const quint16 standIns = PlatformStandIns::prepareWebEngine();
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TestPlayerScreen test(standIns);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_screen.moc"
