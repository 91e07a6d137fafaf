#include "notify/notify.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.Notifications"_s;
const QString objectPath = u"/org/freedesktop/Notifications"_s;
// dunst's own control interface, the one dunstctl speaks.
const QString dunstInterface = u"org.dunstproject.cmd0"_s;

} // namespace

// Notify against a real notification daemon: Debian's dunst, on this test's own X display and
// session bus.
class TestNotifyDunst : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pausedNoticeIsPostedReplacedAndClosed();
    void clickOnNoticeRunsTapHandler();

private:
    // How many notifications dunst holds in one of its lists: "displayed", "waiting" or
    // "history" (what `dunstctl count` reports); -1 when it does not answer.
    int dunstCount(const QString &list) const;
    // The ones it shows or is about to show.
    int onScreen() const { return dunstCount(u"displayed"_s) + dunstCount(u"waiting"_s); }

    QTemporaryDir m_dir;
    QProcess m_dunst;
    std::unique_ptr<Notify> m_notify;
};

void TestNotifyDunst::initTestCase()
{
    const QString dunst = QStandardPaths::findExecutable(u"dunst"_s);
    if (dunst.isEmpty())
        QFAIL("dunst is not installed (scripts/setup installs it)");
    QVERIFY(m_dir.isValid());

    // Defaults, except that every notification is shown at once and stays until closed, and
    // none asks for the default icon (this machine may have no icon theme).
    const QString config = m_dir.filePath(u"dunstrc"_s);
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[global]\n"
               "    notification_limit = 0\n"
               "[urgency_normal]\n"
               "    timeout = 0\n"
               "    default_icon = \"\"\n");
    file.close();

    m_dunst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_dunst.setStandardOutputFile(QProcess::nullDevice());
    m_dunst.start(dunst, {u"-config"_s, config});
    QVERIFY2(m_dunst.waitForStarted(), qPrintable(m_dunst.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(
        QDBusConnection::sessionBus().interface()->isServiceRegistered(service).value(), 20000);
}

void TestNotifyDunst::cleanupTestCase()
{
    m_dunst.terminate();
    if (!m_dunst.waitForFinished())
        m_dunst.kill();
}

void TestNotifyDunst::init()
{
    m_notify = std::make_unique<Notify>(QDBusConnection::sessionBus(),
                                        &QDateTime::currentDateTimeUtc,
                                        [] { return QByteArray("Europe/Paris"); }, m_dir.path());
    QCoro::waitFor(m_notify->init());
    QVERIFY(m_notify->ready());
}

void TestNotifyDunst::cleanup()
{
    m_notify.reset();
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        service, objectPath, dunstInterface, u"NotificationCloseAll"_s));
}

int TestNotifyDunst::dunstCount(const QString &list) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, objectPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get.setArguments({dunstInterface, list + u"Length"_s});
    const QDBusReply<QDBusVariant> reply = QDBusConnection::sessionBus().call(get);
    return reply.isValid() ? reply.value().variant().toInt() : -1;
}

void TestNotifyDunst::pausedNoticeIsPostedReplacedAndClosed()
{
    const int historyBefore = dunstCount(u"history"_s);

    QCoro::waitFor(m_notify->pausedNow(u"Playback paused"_s, u"Tap to resume"_s));
    QTRY_COMPARE(onScreen(), 1);
    QCoro::waitFor(m_notify->pausedNow(u"Playback paused"_s, u"2 videos wait"_s));
    QTRY_COMPARE(onScreen(), 1);

    QCoro::waitFor(m_notify->clearPaused());
    QTRY_COMPARE(onScreen(), 0);
    // Closed, one notification: the second post replaced the first.
    QCOMPARE(dunstCount(u"history"_s), historyBefore + 1);
}

void TestNotifyDunst::clickOnNoticeRunsTapHandler()
{
    int taps = 0;
    m_notify->onNotificationTap = [&taps](int, const QString &) { ++taps; };
    QCoro::waitFor(m_notify->pausedNow(u"Playback paused"_s, u"Tap to resume"_s));
    QTRY_COMPARE(dunstCount(u"displayed"_s), 1);

    // What `dunstctl action 0` does: the default action of the first notification shown.
    QDBusMessage action = QDBusMessage::createMethodCall(service, objectPath, dunstInterface,
                                                         u"NotificationAction"_s);
    action.setArguments({0u});
    QCOMPARE(QDBusConnection::sessionBus().call(action).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(taps, 1);
}

QTEST_GUILESS_MAIN(TestNotifyDunst)
#include "tst_notify_dunst.moc"
