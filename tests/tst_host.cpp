#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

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

    static QString program() { return QString::fromUtf8(QUILLMOOR_PROGRAM); }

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
}

QString TestHost::runtimeSocket()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/quillmoor.socket"_s;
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

bool TestHost::startFirst()
{
    m_first.start(program(), {});
    return m_first.waitForStarted()
           && QTest::qWaitFor([] { return QFile::exists(runtimeSocket()); }, 20000);
}

void TestHost::secondStartHandsItsLinkOver()
{
    QVERIFY(startFirst());
    const QString clip = m_media.url(u"clip-3s.webm"_s).toString();

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(program(), {clip});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(m_first.state(), QProcess::Running);

    // The link becomes the queue, and the player records it in the history once it shows it.
    QTRY_COMPARE_WITH_TIMEOUT(storedPreferences().value(u"queue"_s).toVariant().toStringList(),
                              QStringList{clip}, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(storedPreferences().value(u"recent"_s).toVariant().toStringList(),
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
    QProcess second;
    second.start(program(), {u"--queue"_s});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(m_first.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
