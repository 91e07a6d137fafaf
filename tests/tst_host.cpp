#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The real quillmoor program on this test's own display and profile: a second start hands its
// links to the running instance and ends, and a broken preference file does not stop a start.
class TestHost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondStartHandsItsLinkOver();
    void startsOverAnUnreadablePreferenceFile();

private:
    // Starts the first instance; true once its door for later starts is open.
    bool startFirst();
    static QString runtimeSocket();
    static QString preferencesPath();
    // The preference file as the running app last stored it.
    static QJsonObject storedPreferences();

    QHttpServer m_media;
    quint16 m_port = 0;
    QProcess m_first;
};

void TestHost::initTestCase()
{
    m_media.route(u"/media/<arg>"_qs, [](const QString &name) {
        return QHttpServerResponse::fromFile(QStringLiteral(QUILLMOOR_FIXTURES "/") + name);
    });
    m_port = m_media.listen(QHostAddress::LocalHost);
    QVERIFY(m_port);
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
}

QString TestHost::runtimeSocket()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/quillmoor.socket"_qs;
}

QString TestHost::preferencesPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + u"/quillmoor/preferences.json"_qs;
}

QJsonObject TestHost::storedPreferences()
{
    QFile file(preferencesPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool TestHost::startFirst()
{
    m_first.start(QStringLiteral(QUILLMOOR_PROGRAM), {});
    return m_first.waitForStarted()
           && QTest::qWaitFor([] { return QFile::exists(runtimeSocket()); }, 20000);
}

void TestHost::secondStartHandsItsLinkOver()
{
    QVERIFY(startFirst());
    const QString clip = u"http://127.0.0.1:%1/media/clip-3s.webm"_qs.arg(m_port);

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(QUILLMOOR_PROGRAM), {clip});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(m_first.state(), QProcess::Running);

    // The link becomes the queue, and the player records it in the history once it shows it.
    QTRY_COMPARE_WITH_TIMEOUT(storedPreferences().value(u"queue"_qs).toVariant().toStringList(),
                              QStringList{clip}, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(storedPreferences().value(u"recent"_qs).toVariant().toStringList(),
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
        folder.entryList({u"preferences.json.unreadable-*"_qs}, QDir::Files).size(), 1, 20000);
    // Started from defaults, and a later start still finds it running.
    QProcess second;
    second.start(QStringLiteral(QUILLMOOR_PROGRAM), {u"--queue"_qs});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(m_first.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
