/*
 * Exercises the logic behind the settings screen without a window: the weekly reminder, the
 * language, the website pages and the version lines. Before each test, init() builds new state, a
 * notifier with no bus and a settings object on top of them. The two tests that count permission
 * requests make their own notifier and settings on the session bus instead, where a recording
 * server answers or holds its answer back. changeWeekly() is a coroutine, so a test either waits
 * for its end or looks at the state while it is suspended.
 */
#include "core/build_settings.h"
#include "support/fresh_state.h"
#include "support/notify_without_bus.h"
#include "support/recording_notification_server.h"
#include "screens/settings_state.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

using namespace Qt::StringLiterals;

class TestSettingsState : public QObject {
    Q_OBJECT

private slots:
    void init();
    void reminderSwitch_data();
    void reminderSwitch();
    void reminderOnWaitsForPermission();
    void reminderOffAsksNothing();
    void languageIsStoredAndSurvivesRestart();
    void pagesOpenUnderTheWebsite();
    void versionLine();

private:
    std::unique_ptr<FreshState> m_fresh;
    std::unique_ptr<Notify> m_notify;
    QList<QUrl> m_opened;
    // Declared last so that it is destroyed first: it is built on the state and the notifier
    // above.
    std::unique_ptr<SettingsState> m_settings;
};

namespace {

// Notifications through this test's own bus, where a recording server may answer.
std::unique_ptr<Notify> notifyOnSessionBus(const QString &dataDir)
{
    return std::make_unique<Notify>(
        QDBusConnection::sessionBus(), [] { return QDateTime::currentDateTimeUtc(); },
        [] { return QByteArray("Europe/Paris"); }, dataDir);
}

} // namespace

void TestSettingsState::init()
{
    m_fresh = std::make_unique<FreshState>();
    // Permission is refused, and the choice is stored all the same.
    m_notify = notifyWithoutBus(m_fresh->dir.path());
    // One test object runs all the tests, so pages opened by an earlier one must be dropped.
    m_opened.clear();
    // The opener only records the address and reports success; no browser starts.
    m_settings = std::make_unique<SettingsState>(m_fresh->state, *m_notify, QUrl(u"https://example.org"_s),
                                                 [this](const QUrl &url) { m_opened.append(url); return true; });
}

void TestSettingsState::reminderSwitch_data()
{
    QTest::addColumn<bool>("from");
    QTest::addColumn<bool>("to");
    // Each row starts from the opposite value, so that a call doing nothing would fail.
    QTest::newRow("off") << true << false;
    QTest::newRow("on, permission refused") << false << true;
}

void TestSettingsState::reminderSwitch()
{
    QFETCH(bool, from);
    QFETCH(bool, to);
    m_fresh->state.weeklyProvider().set(from);
    QCoro::waitFor(m_settings->changeWeekly(to));
    QCOMPARE(m_fresh->state.weeklyProvider().value(), to);
    QCOMPARE(m_fresh->prefs.boolean(u"weekly_nudge"_s), to);
}

void TestSettingsState::reminderOnWaitsForPermission()
{
    RecordingNotificationServer server;
    QVERIFY(server.registered());
    server.holdingInformation = true;
    const auto notify = notifyOnSessionBus(m_fresh->dir.path());
    SettingsState settings(m_fresh->state, *notify, QUrl(), [](const QUrl &) { return true; });
    m_fresh->state.weeklyProvider().set(false);

    // Runs up to the question to the server and stays suspended there, so the checks below see the
    // reminder still off until the answer is released.
    auto change = settings.changeWeekly(true);
    QTRY_COMPARE(server.informationRequests, 1); // asking
    QVERIFY(!m_fresh->state.weeklyProvider().value());
    QVERIFY(!notify->weeklyDue());

    server.releaseInformation(); // granted
    QCoro::waitFor(std::move(change));
    QVERIFY(m_fresh->state.weeklyProvider().value());
    QVERIFY(notify->weeklyDue());
}

void TestSettingsState::reminderOffAsksNothing()
{
    RecordingNotificationServer server;
    QVERIFY(server.registered());
    const auto notify = notifyOnSessionBus(m_fresh->dir.path());
    SettingsState settings(m_fresh->state, *notify, QUrl(), [](const QUrl &) { return true; });
    QCoro::waitFor(settings.changeWeekly(true));
    QVERIFY(notify->weeklyDue());

    server.holdingInformation = true; // an answer would never come now
    auto change = settings.changeWeekly(false);
    QVERIFY(!m_fresh->state.weeklyProvider().value()); // flipped before any wait
    QCoro::waitFor(std::move(change));
    QVERIFY(!notify->weeklyDue());
    // The one request belongs to switching on; switching off added none.
    QCOMPARE(server.informationRequests, 1);
}

void TestSettingsState::languageIsStoredAndSurvivesRestart()
{
    m_settings->setLang(u"fr"_s);
    QCOMPARE(m_fresh->state.langProvider().value(), u"fr"_s);
    QCOMPARE(qtTrId("settings"), u"Réglages"_s);
    // Brings the file up to date before a second store reads it.
    m_fresh->prefs.flush();

    PreferenceStore reopened(m_fresh->dir.filePath(u"preferences.json"_s));
    reopened.open();
    // With an English locale, French can come only from the file.
    StateContainer restarted(reopened, QLocale(u"en_US"_s));
    QCOMPARE(restarted.langProvider().value(), u"fr"_s);

    // qtTrId() looks up application-wide translations, so this also leaves English in place for
    // the tests that follow.
    m_settings->setLang(u"en"_s);
    QCOMPARE(qtTrId("settings"), u"Settings"_s);
}

void TestSettingsState::pagesOpenUnderTheWebsite()
{
    // An empty path opens the website's own address with nothing added.
    m_settings->openPage(QString());
    m_settings->openPage(u"/privacy"_s);
    m_settings->openPage(u"/terms"_s);
    QCOMPARE(m_opened, QList<QUrl>({QUrl(u"https://example.org"_s), QUrl(u"https://example.org/privacy"_s),
                                    QUrl(u"https://example.org/terms"_s)}));
}

void TestSettingsState::versionLine()
{
    QCOMPARE(SettingsState::versionLine(), u"Quillmoor "_s + QString::fromLatin1(appVersion) + u" · Ostrafell"_s);
    QVERIFY(!QString::fromLatin1(appVersion).isEmpty());
    // The web engine's versions, in the language shown.
    const QString chromium = QString::fromLatin1(qWebEngineChromiumVersion());
    const QString patches = QString::fromLatin1(qWebEngineChromiumSecurityPatchVersion());
    QCOMPARE(m_settings->engineLine(), u"Web engine: Chromium %1, security patches to %2"_s.arg(chromium, patches));
    QSignalSpy changed(m_settings.get(), &SettingsState::engineLineChanged);
    m_fresh->state.langProvider().set(u"fr"_s);
    // Compared without waiting: one language change gives one signal, at once, and the line read
    // after it is French with the same version numbers.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_settings->engineLine(), u"Moteur web : Chromium %1, correctifs de sécurité jusqu'à %2"_s.arg(chromium, patches));
}

QTEST_GUILESS_MAIN(TestSettingsState)
#include "tst_settings_state.moc"
