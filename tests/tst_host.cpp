#include "core/build_settings.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The real quillmoor program on this test's own display and profile: a second start hands its
// links to the running instance and ends, also when the instance is busy or was flooded, and
// a broken preference file does not stop a start.
class TestHost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondStartHandsItsLinkOver_data();
    void secondStartHandsItsLinkOver();
    void secondStartLoadsNoAppLibrary();
    void busyInstanceRefusesASecondStart();
    void floodedInstanceStaysReachable();
    void startsOverAnUnreadablePreferenceFile();
    void laterStartBringsTheWindowToTheFront();
    void versionNamesTheWebEngine_data();
    void versionNamesTheWebEngine();
    void rootWithTheSandboxOnIsToldHowToRun();

private:
    // Starts the first instance; true once its door for later starts is open.
    bool startFirst();
    // Starts the program again with `arguments`; its exit status, -1 if it has not ended in
    // time (it went on as another instance).
    static int startAgain(const QStringList &arguments, QByteArray *errors = nullptr);
    static QString runtimeSocket();
    static QString preferencesPath();
    // The preference file as the running app last stored it.
    static QJsonObject storedPreferences();

    static QString program() { return QString::fromUtf8(QUILLMOOR_PROGRAM); }
    // What `program` printed, once it ended (at most 10 s).
    static QString command(const QString &program, const QStringList &arguments);
    // The first visible X window of those that xdotool finds `which`, or none.
    static QString visibleWindow(const QStringList &which);

    MediaServer m_media;
    QProcess m_first;
};

void TestHost::initTestCase()
{
    QVERIFY(m_media.listening());
}

void TestHost::init()
{
    QFile::remove(preferencesPath());
    QFile::remove(runtimeSocket()); // left by the instance the last test killed
    m_first.setProcessChannelMode(QProcess::ForwardedChannels);
}

void TestHost::cleanup()
{
    m_first.kill();
    m_first.waitForFinished();
    m_first.setChildProcessModifier({});
}

QString TestHost::runtimeSocket()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/quillmoor/socket"_s;
}

QString TestHost::preferencesPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + u"/quillmoor/preferences.json"_s;
}

QJsonObject TestHost::storedPreferences()
{
    QFile file(preferencesPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString TestHost::command(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString TestHost::visibleWindow(const QStringList &which)
{
    return command(u"xdotool"_s, QStringList{u"search"_s, u"--onlyvisible"_s} + which)
        .section(u'\n', 0, 0);
}

bool TestHost::startFirst()
{
    m_first.start(program(), {});
    return m_first.waitForStarted()
           && QTest::qWaitFor([] { return QFile::exists(runtimeSocket()); }, 20000);
}

int TestHost::startAgain(const QStringList &arguments, QByteArray *errors)
{
    QProcess later;
    later.start(program(), arguments);
    if (!later.waitForFinished(30000)) {
        later.kill();
        later.waitForFinished();
        return -1;
    }
    if (errors)
        *errors = later.readAllStandardError();
    return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
}

void TestHost::versionNamesTheWebEngine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--version") << QStringList{u"--version"_s};
    // Left to the app with the rest, which reads it once the application object exists.
    QTest::newRow("with a GUI application's option") << QStringList{u"-platform"_s, u"offscreen"_s, u"--version"_s};
}

// The version names the web engine the player runs on, and how far its security fixes go.
void TestHost::versionNamesTheWebEngine()
{
    QFETCH(QStringList, arguments);
    static const QRegularExpression expected(
        u"^quillmoor %1 \\(web engine: Chromium [0-9.]+, security patches to [0-9.]+\\)$"_s
            .arg(QRegularExpression::escape(QString::fromLatin1(appVersion))));
    const QString printed = command(program(), arguments);
    QVERIFY2(expected.match(printed).hasMatch(), qPrintable(printed));
}

// As root, where the web engine refuses its sandbox, the program says so and how to run it,
// instead of ending without a window.
void TestHost::rootWithTheSandboxOnIsToldHowToRun()
{
    if (::geteuid() != 0)
        QSKIP("only root meets the web engine's refusal");
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QTWEBENGINE_DISABLE_SANDBOX"_s);
    first.setProcessEnvironment(environment);
    first.start(program(), {});
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 1);
    const QString told = QString::fromUtf8(first.readAllStandardError());
    QVERIFY2(told.contains(u"not run as root with its sandbox on"_s)
                 && told.contains(u"QTWEBENGINE_DISABLE_SANDBOX=1"_s),
             qPrintable(told));
    QVERIFY(!QFile::exists(runtimeSocket()));
}

void TestHost::secondStartHandsItsLinkOver_data()
{
    QTest::addColumn<QStringList>("before");  // arguments before the link
    QTest::addColumn<QString>("around");      // text the link is given in, "%1" for it

    QTest::newRow("a link") << QStringList() << u"%1"_s;
    // The message once had a limit of 64 KiB: over it, the start opened a second instance.
    QTest::newRow("over 64 KiB of text") << QStringList{QString(120 * 1024, u'x')}
                                         << QString(120 * 1024, u'y') + u" %1 "_s;
    // Options a GUI application knows are read by the application object first.
    QTest::newRow("a GUI application's option") << QStringList{u"-platform"_s, u"xcb"_s} << u"%1"_s;
}

void TestHost::secondStartHandsItsLinkOver()
{
    QFETCH(QStringList, before);
    QFETCH(QString, around);
    QVERIFY(startFirst());
    const QString clip = m_media.url(u"clip-3s.webm"_s).toString();

    QCOMPARE(startAgain(before + QStringList{around.arg(clip)}), 0);
    QCOMPARE(m_first.state(), QProcess::Running);

    // The link becomes the queue, and the player records it in the history once it shows it.
    QTRY_COMPARE_WITH_TIMEOUT(storedPreferences().value(u"queue"_s).toVariant().toStringList(),
                              QStringList{clip}, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(storedPreferences().value(u"recent"_s).toVariant().toStringList(),
                              QStringList{clip}, 20000);
}

// A later start hands over before the App library, the GUI and the web engine under it are
// loaded: what the dynamic loader reports loading names none of them.
void TestHost::secondStartLoadsNoAppLibrary()
{
    QVERIFY(startFirst());
    QProcess later;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_DEBUG"_s, u"files"_s);
    later.setProcessEnvironment(environment);
    later.start(program(), {m_media.url(u"clip-3s.webm"_s).toString()});
    QVERIFY(later.waitForFinished(30000));
    QCOMPARE(later.exitCode(), 0);
    const QByteArray loaded = later.readAllStandardError();
    QVERIFY(loaded.contains("libQt6Core.so"));
    for (const char *library : {"libquillmoor-app.so", "libQt6Gui.so", "libQt6WebEngineCore.so"})
        QVERIFY2(!loaded.contains(library), library);
}

// An instance that does not answer (stopped here, as a busy one is for a while) is told apart
// from none: the later start says so and fails, and never opens a second window.
void TestHost::busyInstanceRefusesASecondStart()
{
    QVERIFY(startFirst());
    QCOMPARE(startAgain({u"--queue"_s}), 0);
    QCOMPARE(::kill(m_first.processId(), SIGSTOP), 0);
    QByteArray errors;
    const int status = startAgain({m_media.url(u"clip-3s.webm"_s).toString()}, &errors);
    QCOMPARE(::kill(m_first.processId(), SIGCONT), 0);
    QCOMPARE(status, 1);
    QVERIFY2(errors.contains("did not take the command line"), errors.constData());

    // Still the one instance, and the next start is handed over.
    QCOMPARE(m_first.state(), QProcess::Running);
    QCOMPARE(startAgain({u"--paste"_s}), 0);
}

// Out of descriptors (another local user flooding the app's page server does that), the app
// once closed its door for good, and every later start became a second instance.
void TestHost::floodedInstanceStaysReachable()
{
#if defined(__SANITIZE_ADDRESS__)
    // UBSan checks a virtual call by probing the object's memory through a pipe: with no
    // descriptor left it reports every one as a call on a bad object, and halts the app.
    QSKIP("the sanitizers' runtime needs descriptors of its own");
#endif
    constexpr rlim_t descriptors = 256;
    m_first.setChildProcessModifier([] {
        const rlimit few{descriptors, descriptors};
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    QVERIFY(startFirst());
    QCOMPARE(startAgain({u"--queue"_s}), 0);
    // Flooded once up: its window loads while its door already answers.
    QVERIFY(QTest::qWaitFor(
        [this] { return !visibleWindow({u"--pid"_s, QString::number(m_first.processId())}).isEmpty(); },
        20000));

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(runtimeSocket());
    memcpy(address.sun_path, path.constData(), path.size());
    // Read again each time; descriptors show as links to nothing ("socket:[...]").
    const auto descriptorsOfTheApp = [pid = m_first.processId()] {
        return QDir(u"/proc/%1/fd"_s.arg(pid), {}, QDir::NoSort,
                    QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .count();
    };
    // Connections the app accepts, each one a descriptor, until it has none left: as many as
    // its backlog holds, again as it takes them.
    std::vector<int> flood;
    const auto exhausted = [&] {
        while (flood.size() < 4 * descriptors) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                ::close(fd);
                break;
            }
            flood.push_back(fd);
        }
        return descriptorsOfTheApp() >= descriptors || !QFile::exists(runtimeSocket());
    };
    QTRY_VERIFY_WITH_TIMEOUT(exhausted(), 20000);
    for (const int fd : flood)
        ::close(fd);

    const QString clip = m_media.url(u"clip-3s.webm"_s).toString();
    QCOMPARE(startAgain({clip}), 0);
    QCOMPARE(m_first.state(), QProcess::Running);
    QTRY_COMPARE_WITH_TIMEOUT(storedPreferences().value(u"queue"_s).toVariant().toStringList(),
                              QStringList{clip}, 20000);
}

void TestHost::startsOverAnUnreadablePreferenceFile()
{
    QVERIFY(QDir().mkpath(QFileInfo(preferencesPath()).path()));
    QFile file(preferencesPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"lang\": \"fr\", \"queue\": [");
    file.close();

    QVERIFY(startFirst());
    const QDir folder(QFileInfo(preferencesPath()).path());
    QTRY_COMPARE_WITH_TIMEOUT(
        folder.entryList({u"preferences.json.unreadable-*"_s}, QDir::Files).size(), 1, 20000);
    // Started from defaults, and a later start still finds it running.
    QCOMPARE(startAgain({u"--queue"_s}), 0);
    QCOMPARE(m_first.state(), QProcess::Running);
}

// Another window has the focus; a later start that the launcher gave a startup id brings the
// app's window to the front, marked with that id. Only a window manager gives focus: the test
// runs again under one (host_focus).
void TestHost::laterStartBringsTheWindowToTheFront()
{
    if (!command(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s}).contains(u"window id"_s))
        QSKIP("no window manager runs");
    QVERIFY(startFirst());
    const QStringList ofTheApp{u"--pid"_s, QString::number(m_first.processId())};
    // Waited for by the clock: a loaded machine maps the window late. The window found is the
    // one kept: asking again may find none while the machine is busy.
    QString appWindow;
    QVERIFY(QTest::qWaitFor([&] { return !(appWindow = visibleWindow(ofTheApp)).isEmpty(); },
                            20000));
    QProcess other;
    other.start(u"xmessage"_s, {u"-name"_s, u"focus-thief"_s, u"another window"_s});
    QVERIFY(other.waitForStarted());
    const QStringList ofTheOther{u"--classname"_s, u"focus-thief"_s};
    QString otherWindow;
    QVERIFY(QTest::qWaitFor([&] { return !(otherWindow = visibleWindow(ofTheOther)).isEmpty(); },
                            10000));
    command(u"xdotool"_s, {u"windowactivate"_s, otherWindow});
    QTRY_COMPARE(command(u"xdotool"_s, {u"getactivewindow"_s}), otherWindow);

    const QString startupId = u"launcher-1-host-quillmoor-0_TIME0"_s;
    qputenv("DESKTOP_STARTUP_ID", startupId.toUtf8());
    const int status = startAgain({});
    qunsetenv("DESKTOP_STARTUP_ID");
    QCOMPARE(status, 0);
    QTRY_COMPARE_WITH_TIMEOUT(command(u"xdotool"_s, {u"getactivewindow"_s}), appWindow, 10000);
    QVERIFY(command(u"xprop"_s, {u"-id"_s, appWindow, u"_NET_STARTUP_ID"_s}).contains(startupId));
    other.kill();
    other.waitForFinished();
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
