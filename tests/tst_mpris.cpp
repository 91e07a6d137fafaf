#include "core/build_settings.h"
#include "platform/mpris_service.h"
#include "service/quillmoor_service.h"
#include "state/queue.h"
#include "state/router.h"
#include "support/app_harness.h"
#include "support/fixtures.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using namespace Qt::StringLiterals;

namespace {

// The PropertiesChanged signals of the player on the bus, as an applet hears them.
class ChangeListener : public QObject {
    Q_OBJECT

public:
    QList<QVariantMap> changes;  // of the player interface, in order

    bool listen()
    {
        return QDBusConnection::sessionBus().connect(
            u"org.mpris.MediaPlayer2.quillmoor"_s, u"/org/mpris/MediaPlayer2"_s,
            u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s, this,
            SLOT(changed(QString, QVariantMap, QStringList)));
    }

    QList<qlonglong> seeks;  // the positions Seeked told, in order

    bool listenForSeeks()
    {
        return QDBusConnection::sessionBus().connect(
            u"org.mpris.MediaPlayer2.quillmoor"_s, u"/org/mpris/MediaPlayer2"_s,
            u"org.mpris.MediaPlayer2.Player"_s, u"Seeked"_s, this, SLOT(seeked(qlonglong)));
    }

    // The last status told, or "".
    QString status() const
    {
        for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
            if (it->contains(u"PlaybackStatus"_s))
                return it->value(u"PlaybackStatus"_s).toString();
        }
        return {};
    }

public slots:
    void seeked(qlonglong position) { seeks.append(position); }
    void changed(const QString &interface, const QVariantMap &properties, const QStringList &)
    {
        if (interface == u"org.mpris.MediaPlayer2.Player")
            changes.append(properties);
    }
};

} // namespace

// The app's player as an MPRIS 2 player on this test's own session bus, driven and read by
// Debian's playerctl, with the real player screen playing local clips.
class TestMpris : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playerctlControlsAndReads();
    void stopLeavesThePlayerAndPlayComesBack();
    void metadataFollowsWhatIsLearned();
    void positionAndSeeking();
    void rateIsTheSpeed();
    void identifiesTheApp();
    void noBusNoService();

private:
    // playerctl's answer to `arguments` for our player, trimmed.
    static QString playerctl(const QStringList &arguments);
    void startPlaying();
    // A player property as a D-Bus client reads it.
    static QVariant property(const QString &name);

    QuillmoorService m_pages;
    MediaServer m_media;
    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<MprisService> m_mpris;
};

void TestMpris::initTestCase()
{
    QVERIFY(m_pages.listen());
    QVERIFY(m_media.listening());
}

void TestMpris::init()
{
    m_harness = std::make_unique<AppHarness>(Endpoints{QUrl(), m_pages.baseUrl()});
    m_mpris = std::make_unique<MprisService>(m_harness->app.mediaControls(),
                                             QDBusConnection::sessionBus(), u"quillmoor"_s,
                                             QString::fromLatin1(appId));
    QVERIFY2(m_mpris->start(), qPrintable(m_mpris->errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(m_harness->window()));
}

void TestMpris::cleanup()
{
    m_mpris.reset();
    m_harness.reset();
}

QString TestMpris::playerctl(const QStringList &arguments)
{
    // The player answers from this process: its event loop must run while playerctl waits.
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(u"playerctl"_s, QStringList{u"--player=quillmoor"_s} + arguments);
    if (!finished.wait(10000))
        return u"(no answer)"_s;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void TestMpris::startPlaying()
{
    m_harness->state.queueProvider().start(
        {m_media.url(u"clip-60s.webm"_s).toString(), m_media.url(u"clip-3s.webm"_s).toString()});
    m_harness->app.router()->showPlayer();
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
}

void TestMpris::playerctlControlsAndReads()
{
    ChangeListener listener;
    QVERIFY(listener.listen());
    QCOMPARE(playerctl({u"status"_s}), u"Stopped"_s);

    startPlaying();
    QTRY_COMPARE(playerctl({u"status"_s}), u"Playing"_s);
    QTRY_COMPARE(listener.status(), u"Playing"_s);
    const QString first = m_media.url(u"clip-60s.webm"_s).toString();
    QCOMPARE(playerctl({u"metadata"_s, u"xesam:url"_s}), first);
    QCOMPARE(playerctl({u"metadata"_s, u"xesam:title"_s}), u"clip-60s.webm"_s);  // a file's name
    // An object path, which playerctl prints quoted.
    QCOMPARE(playerctl({u"metadata"_s, u"mpris:trackid"_s}), u"'/app/quillmoor/Quillmoor/track/0'"_s);

    // Play-pause reaches the page, and the page's answer reaches the applets.
    playerctl({u"play-pause"_s});
    QTRY_VERIFY_WITH_TIMEOUT(!m_harness->state.playingProvider().value(), 10000);
    QTRY_COMPARE(playerctl({u"status"_s}), u"Paused"_s);
    QTRY_COMPARE(listener.status(), u"Paused"_s);
    playerctl({u"play-pause"_s});
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->state.playingProvider().value(), 10000);

    // Next plays the queue's next entry; after it nothing follows.
    QCOMPARE(m_mpris->playerProperties().value(u"CanGoNext"_s), QVariant(true));
    playerctl({u"next"_s});
    QTRY_COMPARE(m_harness->state.queueProvider().value().index, 1);
    const QString second = m_media.url(u"clip-3s.webm"_s).toString();
    QTRY_COMPARE(playerctl({u"metadata"_s, u"xesam:url"_s}), second);
    QTRY_VERIFY(std::any_of(listener.changes.cbegin(), listener.changes.cend(), [](const QVariantMap &m) {
        return m.value(u"CanGoNext"_s) == QVariant(false);
    }));
}

// Details learned while a video plays reach the applets: its title, who published it and its
// picture; with titles turned off in the settings, the link again.
void TestMpris::metadataFollowsWhatIsLearned()
{
    ChangeListener listener;
    QVERIFY(listener.listen());
    startPlaying();
    const QString first = m_media.url(u"clip-60s.webm"_s).toString();
    const QString picture = QDir(m_harness->dir.path()).filePath(u"picture.jpg"_s);
    m_harness->state.detailsProvider().set(first, {u"Sixty seconds"_s, u"The Makers"_s, picture});

    QTRY_COMPARE(playerctl({u"metadata"_s, u"xesam:title"_s}), u"Sixty seconds"_s);
    QCOMPARE(playerctl({u"metadata"_s, u"xesam:artist"_s}), u"The Makers"_s);
    QCOMPARE(playerctl({u"metadata"_s, u"mpris:artUrl"_s}), QUrl::fromLocalFile(picture).toString());
    QTRY_VERIFY(std::any_of(listener.changes.cbegin(), listener.changes.cend(), [](const QVariantMap &m) {
        const QVariantMap metadata = qdbus_cast<QVariantMap>(m.value(u"Metadata"_s));
        return metadata.value(u"xesam:title"_s) == QVariant(u"Sixty seconds"_s);
    }));

    m_harness->state.detailsProvider().setEnabled(false);
    QTRY_COMPARE(playerctl({u"metadata"_s, u"xesam:title"_s}), first);
    QCOMPARE(playerctl({u"metadata"_s, u"xesam:artist"_s}), QString());
}

QVariant TestMpris::property(const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        u"org.mpris.MediaPlayer2.quillmoor"_s, u"/org/mpris/MediaPlayer2"_s,
        u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get.setArguments({u"org.mpris.MediaPlayer2.Player"_s, name});
    // Answered by this process: its event loop runs while the call waits.
    QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(get);
    QDBusPendingCallWatcher watcher(call);
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    if (!call.isFinished() && !finished.wait(10000))
        return {};
    return call.reply().arguments().value(0).value<QDBusVariant>().variant();
}

// The position grows while the video plays, and the desktop moves it: to a place, or by an
// offset, each jump told by Seeked; the length is in the metadata once the page knows it.
void TestMpris::positionAndSeeking()
{
    ChangeListener listener;
    QVERIFY(listener.listenForSeeks());
    QCOMPARE(property(u"CanSeek"_s), QVariant(false));  // nothing plays
    m_harness->state.queueProvider().start({m_media.url(u"clip-180s.webm"_s).toString()});
    m_harness->app.router()->showPlayer();
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    QCOMPARE(property(u"CanSeek"_s), QVariant(true));
    QTRY_COMPARE(playerctl({u"metadata"_s, u"mpris:length"_s}), u"180000000"_s);

    const auto position = [] { return playerctl({u"position"_s}).toDouble(); };
    // A busy machine may keep the video's first seconds waiting.
    QTRY_VERIFY_WITH_TIMEOUT(position() >= 1, 30000);
    const double first = position();
    QStringList seen;
    QVERIFY2(QTest::qWaitFor([&] {
                 seen.append(QString::number(position()));
                 return seen.last().toDouble() >= first + 1;
             }, 30000),
             qPrintable(u"from %1: %2"_s.arg(first).arg(seen.join(u' '))));

    playerctl({u"position"_s, u"90"_s});
    QTRY_COMPARE(listener.seeks, QList<qlonglong>{90000000});
    // The video plays on from there, as its page says.
    QTRY_VERIFY_WITH_TIMEOUT(position() > 90, 30000);
    QVERIFY(position() < 120);

    playerctl({u"position"_s, u"30-"_s});
    QTRY_COMPARE(listener.seeks.size(), 2);
    QVERIFY(listener.seeks.last() > 50000000 && listener.seeks.last() < 90000000);
    QTRY_VERIFY_WITH_TIMEOUT(position() < 90, 30000);

    // A position past the video's end, or for an entry that is no longer the current one, is
    // not taken.
    playerctl({u"position"_s, u"500"_s});
    QDBusMessage stale = QDBusMessage::createMethodCall(
        u"org.mpris.MediaPlayer2.quillmoor"_s, u"/org/mpris/MediaPlayer2"_s,
        u"org.mpris.MediaPlayer2.Player"_s, u"SetPosition"_s);
    stale.setArguments({QVariant::fromValue(QDBusObjectPath(u"/app/quillmoor/Quillmoor/track/7"_s)),
                        qlonglong(10000000)});
    QDBusConnection::sessionBus().call(stale, QDBus::NoBlock);
    QCOMPARE(playerctl({u"status"_s}), u"Playing"_s);  // both answered by now
    QCOMPARE(listener.seeks.size(), 2);
}

// The rate is the speed the player's control shows: setting it over D-Bus sets the speed,
// within its range; 0 pauses.
void TestMpris::rateIsTheSpeed()
{
    ChangeListener listener;
    QVERIFY(listener.listen());
    startPlaying();
    QCOMPARE(property(u"Rate"_s), QVariant(1.0));
    QCOMPARE(property(u"MinimumRate"_s), QVariant(0.25));
    QCOMPARE(property(u"MaximumRate"_s), QVariant(2.0));

    const auto setRate = [](double rate) {
        QDBusMessage set = QDBusMessage::createMethodCall(
            u"org.mpris.MediaPlayer2.quillmoor"_s, u"/org/mpris/MediaPlayer2"_s,
            u"org.freedesktop.DBus.Properties"_s, u"Set"_s);
        set.setArguments({u"org.mpris.MediaPlayer2.Player"_s, u"Rate"_s,
                          QVariant::fromValue(QDBusVariant(rate))});
        QDBusConnection::sessionBus().call(set, QDBus::NoBlock);
    };
    setRate(1.5);
    QTRY_COMPARE(m_harness->state.speedProvider().value(), 1.5);
    QTRY_VERIFY(std::any_of(listener.changes.cbegin(), listener.changes.cend(), [](const QVariantMap &m) {
        return m.value(u"Rate"_s) == QVariant(1.5);
    }));
    QCOMPARE(m_harness->find<QQuickItem>(u"speedBox"_s)->property("displayText").toString(), u"1.5×"_s);
    setRate(4);  // beyond its range
    QCOMPARE(property(u"Rate"_s), QVariant(1.5));
    setRate(0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_harness->state.playingProvider().value(), 10000);
    QCOMPARE(m_harness->state.speedProvider().value(), 1.5);
}

void TestMpris::stopLeavesThePlayerAndPlayComesBack()
{
    startPlaying();
    playerctl({u"stop"_s});
    QTRY_COMPARE(m_harness->app.router()->stack(), QList{Router::Route::Home});
    QTRY_COMPARE(playerctl({u"status"_s}), u"Stopped"_s);
    QCOMPARE(m_harness->state.queueProvider().value().items.size(), 2);  // the queue stays

    playerctl({u"play"_s});
    QTRY_COMPARE(m_harness->app.router()->stack(), QList({Router::Route::Home, Router::Route::Player}));
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({u"status"_s}), u"Playing"_s, 30000);
}

void TestMpris::identifiesTheApp()
{
    const QDBusMessage get = QDBusMessage::createMethodCall(
        u"org.mpris.MediaPlayer2.quillmoor"_s, u"/org/mpris/MediaPlayer2"_s,
        u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s);
    QDBusMessage call = get;
    call.setArguments({u"org.mpris.MediaPlayer2"_s});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QVariantMap root = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    QCOMPARE(root.value(u"Identity"_s).toString(), u"Quillmoor"_s);
    QCOMPARE(root.value(u"DesktopEntry"_s).toString(), u"app.quillmoor.Quillmoor"_s);
    QCOMPARE(root.value(u"CanRaise"_s), QVariant(true));
    QCOMPARE(root.value(u"CanQuit"_s), QVariant(true));
    QCOMPARE(root.value(u"HasTrackList"_s), QVariant(false));

    // Raise brings the window back from the task bar.
    m_harness->window()->showMinimized();
    QTRY_COMPARE(m_harness->window()->visibility(), QWindow::Minimized);
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        u"org.mpris.MediaPlayer2.quillmoor"_s, u"/org/mpris/MediaPlayer2"_s,
        u"org.mpris.MediaPlayer2"_s, u"Raise"_s));
    QTRY_VERIFY(m_harness->window()->visibility() != QWindow::Minimized);
}

void TestMpris::noBusNoService()
{
    MprisService service(m_harness->app.mediaControls(), QDBusConnection(u"none"_s),
                         u"quillmoor-none"_s, QString());
    QVERIFY(!service.start());
    QVERIFY(!service.errorString().isEmpty());
}

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TestMpris test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mpris.moc"
