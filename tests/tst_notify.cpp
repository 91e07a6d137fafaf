#include "notify/notify.h"
#include "support/recording_notification_server.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QCoro/QCoroDBusPendingCall>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QDateTime at(const char *iso8601)
{
    return QDateTime::fromString(QString::fromLatin1(iso8601), Qt::ISODateWithMs);
}

// The time of a test: it stands where it was set until run() lets it go on at real speed.
class TestClock {
public:
    explicit TestClock(QDateTime start) : m_start(std::move(start)) {}

    QDateTime now() const
    {
        return m_running.isValid() ? m_start.addMSecs(m_running.elapsed()) : m_start;
    }
    void run() { m_running.start(); }

private:
    QDateTime m_start;
    QElapsedTimer m_running;
};

const QStringList defaultActionOnly{u"default"_s, QString()};

} // namespace

// Notify against a notification server that records every call, on a bus of this test's own.
class TestNotify : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void remindsOnTheNextSundayEvening_data();
    void remindsOnTheNextSundayEvening();
    void reminderIsPostedWhenDueAndRepeatsAWeekLater();
    void reminderOffRemovesItAndSchedulesNone();
    void reminderSurvivesRestart();
    void reminderMissedWhileClosedIsNotPostedLate();

    void pausedNoticeIsPostedReplacedAndRemoved();
    void overlappingCallsTakeEffectInOrder_data();
    void overlappingCallsTakeEffectInOrder();
    void noticeDismissedByUserIsNotReplaced();
    void clickRunsTapHandler_data();
    void clickRunsTapHandler();

    void failedInitLeavesEveryOperationHarmless_data();
    void failedInitLeavesEveryOperationHarmless();
    void serverStartedLaterIsFoundByNextCall();
    void refusedCallsAreSwallowed();
    void clearPausedBeforeInitDoesNothing();

private:
    // A Notify whose clock (m_clock) stands at `start`.
    std::unique_ptr<Notify> makeNotify(const QDateTime &start,
                                       const QByteArray &zone = "Europe/Paris");
    // Returns once this process has handled everything the server sent before.
    void settle() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingNotificationServer> m_server;
    std::shared_ptr<TestClock> m_clock;
};

void TestNotify::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_server = std::make_unique<RecordingNotificationServer>();
    QVERIFY(m_server->registered());
}

void TestNotify::cleanup()
{
    m_server.reset();
}

std::unique_ptr<Notify> TestNotify::makeNotify(const QDateTime &start, const QByteArray &zone)
{
    m_clock = std::make_shared<TestClock>(start);
    return std::make_unique<Notify>(
        QDBusConnection::sessionBus(), [clock = m_clock] { return clock->now(); },
        [zone] { return zone; }, m_dir->path());
}

void TestNotify::settle() const
{
    // Messages from one sender arrive in order: the answer comes after all it sent before.
    const QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
                                       u"/org/freedesktop/Notifications"_s,
                                       u"org.freedesktop.Notifications"_s, u"GetCapabilities"_s));
    QCoro::waitFor(qCoro(call).waitForFinished());
}

void TestNotify::remindsOnTheNextSundayEvening_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");

    const QByteArray paris = "Europe/Paris";
    const QByteArray newYork = "America/New_York";
    const QByteArray sydney = "Australia/Sydney";

    QTest::newRow("Thursday 10:00: three days later")
        << paris << at("2025-01-02T10:00:00+01:00") << at("2025-01-05T18:00:00+01:00");
    QTest::newRow("Sunday 17:59: the same evening")
        << paris << at("2025-01-05T17:59:00+01:00") << at("2025-01-05T18:00:00+01:00");
    QTest::newRow("Sunday 18:01: a week later")
        << paris << at("2025-01-05T18:01:00+01:00") << at("2025-01-12T18:00:00+01:00");
    QTest::newRow("Monday 00:00: six days later")
        << paris << at("2025-01-06T00:00:00+01:00") << at("2025-01-12T18:00:00+01:00");
    QTest::newRow("Saturday 31 December 20:00: into the next year")
        << paris << at("2022-12-31T20:00:00+01:00") << at("2023-01-01T18:00:00+01:00");

    // Clocks go forward on the last Sunday of March and back on the last one of October.
    QTest::newRow("Paris, Sunday 18:01 before clocks go forward")
        << paris << at("2025-03-23T18:01:00+01:00") << at("2025-03-30T18:00:00+02:00");
    QTest::newRow("Paris, 01:30 on the day clocks go forward")
        << paris << at("2025-03-30T01:30:00+01:00") << at("2025-03-30T18:00:00+02:00");
    QTest::newRow("Paris, Sunday 18:01 before clocks go back")
        << paris << at("2025-10-19T18:01:00+02:00") << at("2025-10-26T18:00:00+01:00");
    QTest::newRow("Paris, the repeated 02:30 on the day clocks go back")
        << paris << at("2025-10-26T02:30:00+01:00") << at("2025-10-26T18:00:00+01:00");

    // Forward on the second Sunday of March, back on the first one of November.
    QTest::newRow("New York, Sunday 18:01 before clocks go forward")
        << newYork << at("2025-03-02T18:01:00-05:00") << at("2025-03-09T18:00:00-04:00");
    QTest::newRow("New York, Saturday 23:00 before clocks go forward")
        << newYork << at("2025-03-08T23:00:00-05:00") << at("2025-03-09T18:00:00-04:00");
    QTest::newRow("New York, Sunday 18:01 before clocks go back")
        << newYork << at("2025-10-26T18:01:00-04:00") << at("2025-11-02T18:00:00-05:00");
    QTest::newRow("New York, the first 01:30 on the day clocks go back")
        << newYork << at("2025-11-02T01:30:00-04:00") << at("2025-11-02T18:00:00-05:00");

    // Southern hemisphere: back on the first Sunday of April, forward on the first of October.
    QTest::newRow("Sydney, Sunday 18:01 before clocks go back")
        << sydney << at("2025-03-30T18:01:00+11:00") << at("2025-04-06T18:00:00+10:00");
    QTest::newRow("Sydney, Sunday 18:01 before clocks go forward")
        << sydney << at("2025-09-28T18:01:00+10:00") << at("2025-10-05T18:00:00+11:00");
    QTest::newRow("Sydney, Sunday 09:00")
        << sydney << at("2025-01-05T09:00:00+11:00") << at("2025-01-05T18:00:00+11:00");

    // The weekday is the local one, not that of UTC.
    QTest::newRow("Los Angeles, Sunday 17:00 (Monday in UTC)")
        << QByteArray("America/Los_Angeles") << at("2025-01-05T17:00:00-08:00")
        << at("2025-01-05T18:00:00-08:00");
}

void TestNotify::remindsOnTheNextSundayEvening()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, expected);

    auto notify = makeNotify(now, zone);
    QCoro::waitFor(notify->weekly(true, u"Sunday"_s, u"Share your links"_s));
    QCOMPARE(notify->weeklyDue().value_or(QDateTime()), expected);
}

void TestNotify::reminderIsPostedWhenDueAndRepeatsAWeekLater()
{
    // Just before the reminder of the last Sunday before Paris moves its clocks.
    auto notify = makeNotify(at("2025-03-23T17:59:59.800+01:00"));
    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    QCoro::waitFor(notify->weekly(true, u"Sunday"_s, u"Share your links"_s));
    QCOMPARE(notify->weeklyDue().value_or(QDateTime()), at("2025-03-23T18:00:00+01:00"));

    m_clock->run();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->posted.size(), 2, 10000);
    const auto &reminder = m_server->posted.at(1);
    QCOMPARE(reminder.title, u"Sunday"_s);
    QCOMPARE(reminder.body, u"Share your links"_s);
    QCOMPARE(reminder.replacesId, 0u); // beside the paused notice, not in its place
    QCOMPARE(reminder.actions, defaultActionOnly);
    QCOMPARE(m_server->shown.size(), 2);
    QCOMPARE(notify->weeklyDue().value_or(QDateTime()), at("2025-03-30T18:00:00+02:00"));
}

void TestNotify::reminderOffRemovesItAndSchedulesNone()
{
    auto notify = makeNotify(at("2025-01-05T17:59:59.800+01:00"));
    QCoro::waitFor(notify->weekly(true, u"Sunday"_s, u"Share your links"_s));
    m_clock->run();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->posted.size(), 1, 10000);
    const uint shownId = m_server->posted.at(0).id;

    QCoro::waitFor(notify->weekly(false, u"Sunday"_s, u"Share your links"_s));
    QCOMPARE(m_server->closed, QList<uint>{shownId});
    QVERIFY(m_server->shown.isEmpty());
    QCOMPARE(notify->weeklyDue(), std::nullopt);

    notify.reset();
    QCOMPARE(makeNotify(at("2025-01-05T17:59:59.800+01:00"))->weeklyDue(), std::nullopt);
}

void TestNotify::reminderSurvivesRestart()
{
    QCoro::waitFor(makeNotify(at("2025-01-02T10:00:00+01:00"))
                       ->weekly(true, u"Sunday"_s, u"Share your links"_s));

    auto notify = makeNotify(at("2025-01-05T17:59:59.800+01:00"));
    m_clock->run();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->posted.size(), 1, 10000);
    QCOMPARE(m_server->posted.at(0).title, u"Sunday"_s);
    QCOMPARE(m_server->posted.at(0).body, u"Share your links"_s);
}

void TestNotify::reminderMissedWhileClosedIsNotPostedLate()
{
    // Scheduled on a Thursday; the app is next opened on the Monday after that Sunday.
    QCoro::waitFor(makeNotify(at("2025-01-02T10:00:00+01:00"))
                       ->weekly(true, u"Sunday"_s, u"Share your links"_s));
    auto notify = makeNotify(at("2025-01-06T10:00:00+01:00"));
    QCOMPARE(notify->weeklyDue().value_or(QDateTime()), at("2025-01-12T18:00:00+01:00"));

    // A late reminder would have been posted before this notice.
    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    QCOMPARE(m_server->posted.size(), 1);
    QCOMPARE(m_server->posted.at(0).title, u"Paused"_s);
}

void TestNotify::pausedNoticeIsPostedReplacedAndRemoved()
{
    auto notify = makeNotify(at("2025-01-02T10:00:00+01:00"));
    QCoro::waitFor(notify->pausedNow(u"Playback paused"_s, u"Tap to resume"_s));
    QCoro::waitFor(notify->pausedNow(u"Playback paused"_s, u"2 videos wait"_s));

    QCOMPARE(m_server->posted.size(), 2);
    const auto &first = m_server->posted.at(0);
    QCOMPARE(first.appName, u"Quillmoor"_s);
    QCOMPARE(first.replacesId, 0u);
    QCOMPARE(first.title, u"Playback paused"_s);
    QCOMPARE(first.body, u"Tap to resume"_s);
    QCOMPARE(first.actions, defaultActionOnly);
    QCOMPARE(first.icon, u"app.quillmoor.Quillmoor"_s);
    QCOMPARE(first.hints, (QVariantMap{{u"desktop-entry"_s, u"app.quillmoor.Quillmoor"_s}}));
    QCOMPARE(first.expireTimeout, -1);
    const auto &second = m_server->posted.at(1);
    QCOMPARE(second.replacesId, first.id);
    QCOMPARE(second.body, u"2 videos wait"_s);
    QCOMPARE(m_server->shown, QSet<uint>{first.id});

    QCoro::waitFor(notify->clearPaused());
    QCOMPARE(m_server->closed, QList<uint>{first.id});
    QVERIFY(m_server->shown.isEmpty());

    QCoro::waitFor(notify->clearPaused()); // nothing left to remove
    QCOMPARE(m_server->closed.size(), 1);
}

void TestNotify::overlappingCallsTakeEffectInOrder_data()
{
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("pausedOnScreen");
    QTest::addColumn<bool>("reminderOnScreen");
    QTest::addColumn<bool>("reminderScheduled");

    QTest::newRow("post, remove") << QStringList{u"post"_s, u"remove"_s} << 0 << true << true;
    QTest::newRow("post, post") << QStringList{u"post"_s, u"post"_s} << 1 << true << true;
    QTest::newRow("post, remove, post")
        << QStringList{u"post"_s, u"remove"_s, u"post"_s} << 1 << true << true;
    QTest::newRow("reminder on, reminder off")
        << QStringList{u"reminder on"_s, u"reminder off"_s} << 0 << false << false;
    QTest::newRow("reminder off, reminder on")
        << QStringList{u"reminder off"_s, u"reminder on"_s} << 0 << false << true;
}

void TestNotify::overlappingCallsTakeEffectInOrder()
{
    QFETCH(QStringList, calls);
    QFETCH(int, pausedOnScreen);
    QFETCH(bool, reminderOnScreen);
    QFETCH(bool, reminderScheduled);

    // The Sunday reminder is on screen, so that switching it takes a call to the server.
    auto notify = makeNotify(at("2025-01-05T17:59:59.800+01:00"));
    QCoro::waitFor(notify->weekly(true, u"Sunday"_s, u"Share your links"_s));
    m_clock->run();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->shown.size(), 1, 10000);
    const uint reminderId = m_server->posted.at(0).id;

    // Each call starts before the server has answered the ones before it.
    std::vector<QCoro::Task<>> running;
    for (const QString &call : calls) {
        if (call == u"post"_s)
            running.push_back(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
        else if (call == u"remove"_s)
            running.push_back(notify->clearPaused());
        else
            running.push_back(notify->weekly(call == u"reminder on"_s, u"Sunday"_s,
                                             u"Share your links"_s));
    }
    for (auto &task : running)
        QCoro::waitFor(task);

    QCOMPARE(m_server->shown.contains(reminderId), reminderOnScreen);
    QCOMPARE(m_server->shown.size(), pausedOnScreen + int(reminderOnScreen));
    QCOMPARE(notify->weeklyDue().has_value(), reminderScheduled);
}

void TestNotify::noticeDismissedByUserIsNotReplaced()
{
    auto notify = makeNotify(at("2025-01-02T10:00:00+01:00"));
    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    m_server->dismiss(m_server->posted.at(0).id);
    settle();

    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    QCOMPARE(m_server->posted.at(1).replacesId, 0u);
    QCoro::waitFor(notify->clearPaused());
    QCOMPARE(m_server->closed, QList<uint>{m_server->posted.at(1).id});
}

void TestNotify::clickRunsTapHandler_data()
{
    QTest::addColumn<bool>("reminder");
    QTest::newRow("paused notice") << false;
    QTest::newRow("Sunday reminder") << true;
}

void TestNotify::clickRunsTapHandler()
{
    QFETCH(bool, reminder);

    auto notify = makeNotify(at("2025-01-05T17:59:59.800+01:00"));
    int taps = 0;
    QString token;
    int tapped = 0;
    notify->onNotificationTap = [&](int id, const QString &activationToken) {
        ++taps;
        tapped = id;
        token = activationToken;
    };
    if (reminder)
        QCoro::waitFor(notify->weekly(true, u"Sunday"_s, u"Share your links"_s));
    else
        QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    m_clock->run();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->posted.size(), 1, 10000);
    const uint id = m_server->posted.at(0).id;

    m_server->click(id, u"other"_s); // not the notification itself
    m_server->click(id + 1);          // not a notification of ours
    m_server->click(id);
    QTRY_COMPARE(taps, 1);
    QCOMPARE(token, u"token-%1"_s.arg(id));  // the server's token for the click goes along
    QCOMPARE(tapped, reminder ? Notify::weeklyId : Notify::pausedId);
    settle();
    QCOMPARE(taps, 1);
}

void TestNotify::failedInitLeavesEveryOperationHarmless_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QByteArray>("zone");

    QTest::newRow("no notification server") << false << QByteArray("Europe/Paris");
    QTest::newRow("zone unknown to the time-zone database") << true << QByteArray("Mars/Olympus");
    QTest::newRow("no zone id") << true << QByteArray();
}

void TestNotify::failedInitLeavesEveryOperationHarmless()
{
    QFETCH(bool, serverUp);
    QFETCH(QByteArray, zone);
    if (!serverUp)
        m_server.reset();

    auto notify = makeNotify(at("2025-01-02T10:00:00+01:00"), zone);
    QCoro::waitFor(notify->init());
    QVERIFY(!notify->ready());
    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    QCoro::waitFor(notify->weekly(true, u"Sunday"_s, u"Share your links"_s));
    QCoro::waitFor(notify->clearPaused());
    QCOMPARE(QCoro::waitFor(notify->requestPermission()), false);
    QVERIFY(!notify->ready());
    QCOMPARE(notify->weeklyDue(), std::nullopt);
    if (m_server) {
        QVERIFY(m_server->posted.isEmpty());
        QVERIFY(m_server->closed.isEmpty());
    }
}

void TestNotify::serverStartedLaterIsFoundByNextCall()
{
    m_server.reset();
    auto notify = makeNotify(at("2025-01-02T10:00:00+01:00"));
    int taps = 0;
    notify->onNotificationTap = [&taps](int, const QString &) { ++taps; };
    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    QCOMPARE(QCoro::waitFor(notify->requestPermission()), false);

    m_server = std::make_unique<RecordingNotificationServer>();
    QVERIFY(m_server->registered());
    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    QVERIFY(notify->ready());
    QCOMPARE(m_server->posted.size(), 1);
    QCOMPARE(QCoro::waitFor(notify->requestPermission()), true);

    m_server->click(m_server->posted.at(0).id);
    QTRY_COMPARE(taps, 1);
}

void TestNotify::refusedCallsAreSwallowed()
{
    m_server->refusing = true;
    auto notify = makeNotify(at("2025-01-02T10:00:00+01:00"));
    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    QCOMPARE(m_server->posted.size(), 1);
    QCoro::waitFor(notify->clearPaused());
    QVERIFY(m_server->closed.isEmpty()); // the refused notice has no id to close

    m_server->refusing = false;
    QCoro::waitFor(notify->pausedNow(u"Paused"_s, u"A video waits"_s));
    QCOMPARE(m_server->posted.at(1).replacesId, 0u);
    QCOMPARE(m_server->shown.size(), 1);
}

void TestNotify::clearPausedBeforeInitDoesNothing()
{
    // A paused notice is still on screen from an earlier run.
    QCoro::waitFor(makeNotify(at("2025-01-02T10:00:00+01:00"))
                       ->pausedNow(u"Paused"_s, u"A video waits"_s));
    const int asked = m_server->informationRequests;

    auto notify = makeNotify(at("2025-01-02T11:00:00+01:00"));
    QCoro::waitFor(notify->clearPaused());
    QVERIFY(!notify->ready());
    QCOMPARE(m_server->informationRequests, asked); // it did not initialise
    QVERIFY(m_server->closed.isEmpty());
    QCOMPARE(m_server->shown.size(), 1);
}

QTEST_GUILESS_MAIN(TestNotify)
#include "tst_notify.moc"
