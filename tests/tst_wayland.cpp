#include "core/build_settings.h"
#include "support/fixtures.h"
#include "support/recording_notification_server.h"

#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The real quillmoor program in a Wayland session: a headless sway of the test's own, with a
// notification server and the media controls on the test's session bus. One instance runs
// through the whole test, as a user's would: it starts, a later start gives it a clip and its
// activation token, F11 takes it full screen and back, and sway's scratchpad hides it and
// shows it again. Screenshots of the home screen and the player are taken with grim.
class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstFrameNamesTheApp();
    void laterStartPlaysAndActivates();
    void fullScreenOnF11();
    void hiddenPausesAndShownResumes();

private:
    // The program's window as sway's tree shows it (also in the scratchpad), or nothing.
    static QJsonObject appWindow();
    // What a command printed on its standard output, trimmed; "(failed)" if it did not end well.
    static QString run(const QString &program, const QStringList &arguments,
                       const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    static QString playerctl(const QStringList &arguments)
    {
        return run(u"playerctl"_s, QStringList{u"--player=quillmoor"_s} + arguments);
    }
    static void screenshot(const QString &name);
    // Whether the compositor shows clip-60s.webm's colour (#204080) inside the window's video.
    static bool clipShows();
    static QString typeF11() { return run(u"wtype"_s, {u"-k"_s, u"F11"_s}); }
    // The Wayland requests the program made so far (it runs with WAYLAND_DEBUG).
    QByteArray waylandRequests() const;

    static QString program() { return QString::fromUtf8(QUILLMOOR_PROGRAM); }
    const QString m_log = qEnvironmentVariable("QUILLMOOR_TEST_ROOT") + u"/wayland-debug.log"_s;

    MediaServer m_media;
    QStringList m_served;  // the paths the media server was asked for
    RecordingNotificationServer m_notifications;
    QProcess m_app;
    // A headless seat has a keyboard only while a virtual one is there: this one stays for the
    // whole test, so that the window has a keyboard before any key is typed.
    QProcess m_keyboard;
};

void TestWayland::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    QVERIFY(m_media.listening());
    m_media.http.afterRequest([this](QHttpServerResponse &&response, const QHttpServerRequest &request) {
        m_served.append(request.url().path());
        return std::move(response);
    });
    QVERIFY(m_notifications.registered());
    m_keyboard.start(u"wtype"_s, {u"-s"_s, u"3600000"_s});
    QVERIFY(m_keyboard.waitForStarted());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"WAYLAND_DEBUG"_s, u"client"_s);
    m_app.setProcessEnvironment(environment);
    m_app.setStandardErrorFile(m_log);
    m_app.start(program(), {});
    QVERIFY(m_app.waitForStarted());
}

void TestWayland::cleanupTestCase()
{
    m_keyboard.kill();
    m_keyboard.waitForFinished();
    m_app.terminate();
    if (!m_app.waitForFinished(10000))
        m_app.kill();
    m_app.waitForFinished();
}

QString TestWayland::run(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment)
{
    // The program may ask this process (the notification server, say) while it runs.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 30000)) {
        process.kill();
        process.waitForFinished();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return u"(failed)"_s;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QJsonObject TestWayland::appWindow()
{
    const QJsonObject tree =
        QJsonDocument::fromJson(run(u"swaymsg"_s, {u"-r"_s, u"-t"_s, u"get_tree"_s}).toUtf8()).object();
    QList<QJsonObject> nodes{tree};
    while (!nodes.isEmpty()) {
        const QJsonObject node = nodes.takeFirst();
        if (node.value(u"app_id"_s).toString() == QString::fromLatin1(appId))
            return node;
        for (const char *children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
                nodes.append(child.toObject());
        }
    }
    return {};
}

void TestWayland::screenshot(const QString &name)
{
    const QString folder = QString::fromUtf8(QUILLMOOR_SCREENSHOTS);
    QDir().mkpath(folder);
    QCOMPARE(run(u"grim"_s, {folder + u'/' + name}), QString());
}

bool TestWayland::clipShows()
{
    const QString shot = qEnvironmentVariable("QUILLMOOR_TEST_ROOT") + u"/shot.png"_s;
    const QJsonObject rect = appWindow().value(u"rect"_s).toObject();
    if (run(u"grim"_s, {shot}) != QString() || rect.isEmpty())
        return false;
    // Off the middle, where the loading spinner turns, well inside the 16:9 video.
    const QColor seen = QImage(shot).pixelColor(rect.value(u"x"_s).toInt() + rect.value(u"width"_s).toInt() * 4 / 10,
                                                rect.value(u"y"_s).toInt() + rect.value(u"height"_s).toInt() * 4 / 10);
    return qAbs(seen.red() - 0x20) < 16 && qAbs(seen.green() - 0x40) < 16 && qAbs(seen.blue() - 0x80) < 16;
}

QByteArray TestWayland::waylandRequests() const
{
    QFile log(m_log);
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// The window shows, with the desktop entry's name as its Wayland app id and the app's name as
// its title.
void TestWayland::firstFrameNamesTheApp()
{
    QTRY_VERIFY_WITH_TIMEOUT(appWindow().value(u"visible"_s).toBool(), 30000);
    const QJsonObject window = appWindow();
    QCOMPARE(window.value(u"app_id"_s).toString(), u"app.quillmoor.Quillmoor"_s);
    QCOMPARE(window.value(u"name"_s).toString(), u"Quillmoor"_s);
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({u"status"_s}), u"Stopped"_s, 10000);
    screenshot(u"wayland-home.png"_s);
}

// A later start hands its clip over with the activation token the launcher gave it: the clip
// plays, the running window asks the compositor for the focus with that token, and its title
// names the video.
void TestWayland::laterStartPlaysAndActivates()
{
    const QString clip = m_media.url(u"clip-60s.webm"_s).toString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_ACTIVATION_TOKEN"_s, u"quillmoor-test-token"_s);
    QCOMPARE(run(program(), {clip}, environment), QString());

    QTRY_VERIFY_WITH_TIMEOUT(waylandRequests().contains("xdg_activation_v1@")
                                 && waylandRequests().contains(".activate(\"quillmoor-test-token\""),
                             20000);
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({u"status"_s}), u"Playing"_s, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_served.contains(u"/media/clip-60s.webm"_s), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(clipShows(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(appWindow().value(u"name"_s).toString(),
                              u"clip-60s.webm — Quillmoor"_s, 20000);
    screenshot(u"wayland-player.png"_s);
}

// F11 reaches the window through the compositor's keyboard: full screen, and back.
void TestWayland::fullScreenOnF11()
{
    QCOMPARE(typeF11(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(appWindow().value(u"fullscreen_mode"_s).toInt(), 1, 10000);
    QCOMPARE(typeF11(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(appWindow().value(u"fullscreen_mode"_s).toInt(), 0, 10000);
}

// Moved to the scratchpad the window is no longer drawn: the video pauses and the paused
// notice is posted; shown again, the notice goes.
void TestWayland::hiddenPausesAndShownResumes()
{
    QCOMPARE(playerctl({u"status"_s}), u"Playing"_s);
    const QString match = u"[app_id=\"%1\"]"_s.arg(QString::fromLatin1(appId));
    QCOMPARE(run(u"swaymsg"_s, {match, u"move"_s, u"scratchpad"_s}).contains(u"\"success\": true"_s), true);
    QTRY_VERIFY_WITH_TIMEOUT(!appWindow().value(u"visible"_s).toBool(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_notifications.posted.size(), 1, 15000);
    QCOMPARE(m_notifications.posted.first().title, u"Paused: clip-60s.webm"_s);
    QTRY_COMPARE_WITH_TIMEOUT(playerctl({u"status"_s}), u"Paused"_s, 10000);

    QCOMPARE(run(u"swaymsg"_s, {match, u"scratchpad"_s, u"show"_s}).contains(u"\"success\": true"_s), true);
    QTRY_VERIFY_WITH_TIMEOUT(m_notifications.closed.contains(m_notifications.posted.first().id), 15000);
    QCOMPARE(playerctl({u"status"_s}), u"Paused"_s);
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
