#include "main.h"
#include "platform/launch_request.h"
#include "queue.h"
#include "router.h"

#include <QFile>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

// The app as the program runs it, on this test's own profile and display: what a start's
// command line, a later start's request and a drop onto the window do.
class TestRunningApp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startWithLinksPlaysThem();
    void laterStartOpensItsRoute_data();
    void laterStartOpensItsRoute();
    void laterStartWhilePlayingQueuesBehind();
    void minimisingPausesThePlayer();
    void dropOntoTheWindow_data();
    void dropOntoTheWindow();

private:
    QString clip(const QString &name) const
    {
        return u"http://127.0.0.1:%1/media/%2"_qs.arg(m_port).arg(name);
    }
    static QStringList stack(RunningApp &app) { return app.root().router()->stack(); }
    static QStringList queue(RunningApp &app) { return app.root().queue()->items(); }

    QHttpServer m_media;
    quint16 m_port = 0;
};

void TestRunningApp::initTestCase()
{
    m_media.route(u"/media/<arg>"_qs, [](const QString &name) {
        return QHttpServerResponse::fromFile(QStringLiteral(QUILLMOOR_FIXTURES "/") + name);
    });
    m_port = m_media.listen(QHostAddress::LocalHost);
    QVERIFY(m_port);
}

void TestRunningApp::init()
{
    // Every test starts on an empty profile.
    QFile::remove(PreferenceStore::defaultPath());
}

void TestRunningApp::startWithLinksPlaysThem()
{
    RunningApp app(parseLaunchArguments({u"quillmoor"_qs, clip(u"clip-3s.webm"_qs),
                                         u"and "_qs + clip(u"clip-60s.webm"_qs)}));
    QTRY_COMPARE(queue(app), QStringList({clip(u"clip-3s.webm"_qs), clip(u"clip-60s.webm"_qs)}));
    QTRY_COMPARE(stack(app), QStringList({u"/"_qs, u"/play"_qs}));
}

void TestRunningApp::laterStartOpensItsRoute_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("stack");
    QTest::newRow("queue") << QStringList{u"--queue"_qs} << QStringList{u"/"_qs, u"/queue"_qs};
    QTest::newRow("paste") << QStringList{u"--paste"_qs} << QStringList{u"/"_qs, u"/paste"_qs};
    QTest::newRow("nothing") << QStringList{} << QStringList{u"/"_qs};
}

void TestRunningApp::laterStartOpensItsRoute()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, stack);
    RunningApp app;
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    app.window()->showMinimized();
    QTRY_COMPARE(app.window()->visibility(), QWindow::Minimized);

    app.receive(parseLaunchArguments(QStringList{u"quillmoor"_qs} + arguments));
    QCOMPARE(TestRunningApp::stack(app), stack);
    QTRY_VERIFY(app.window()->visibility() != QWindow::Minimized);
    QVERIFY(queue(app).isEmpty());
}

void TestRunningApp::laterStartWhilePlayingQueuesBehind()
{
    RunningApp app(parseLaunchArguments({u"quillmoor"_qs, clip(u"clip-60s.webm"_qs)}));
    QTRY_VERIFY(app.root().playing()->value());

    app.receive(parseLaunchArguments({u"quillmoor"_qs, clip(u"clip-3s.webm"_qs)}));
    QTRY_COMPARE(queue(app), QStringList({clip(u"clip-60s.webm"_qs), clip(u"clip-3s.webm"_qs)}));
    QCOMPARE(app.root().queue()->index(), 0);
}

void TestRunningApp::minimisingPausesThePlayer()
{
    RunningApp app(parseLaunchArguments({u"quillmoor"_qs, clip(u"clip-60s.webm"_qs)}));
    QTRY_VERIFY(app.root().playing()->value());

    app.window()->showMinimized();
    QTRY_VERIFY(!app.root().playing()->value()); // the page itself reports the pause
}

void TestRunningApp::dropOntoTheWindow_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plays");
    QTest::newRow("a link") << QList<QUrl>{QUrl(u"LINK"_qs)} << u"LINK"_qs << true;
    QTest::newRow("text holding a link") << QList<QUrl>{} << u"look: LINK !"_qs << true;
    QTest::newRow("a local file") << QList<QUrl>{QUrl(u"file:///tmp/clip-3s.webm"_qs)} << QString()
                                  << false;
    QTest::newRow("text without a link") << QList<QUrl>{} << u"just words"_qs << false;
}

void TestRunningApp::dropOntoTheWindow()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(bool, plays);
    const QString link = clip(u"clip-3s.webm"_qs);
    for (QUrl &url : urls) {
        if (url.toString() == u"LINK")
            url = QUrl(link);
    }
    text.replace(u"LINK"_qs, link);

    RunningApp app;
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    app.root().drop(urls, text);
    if (plays) {
        QTRY_COMPARE(queue(app), QStringList{link});
        QTRY_COMPARE(stack(app), QStringList({u"/"_qs, u"/play"_qs}));
    } else {
        // A later drop that does play shows that the earlier one was handled and dropped.
        app.root().drop({QUrl(link)}, {});
        QTRY_COMPARE(queue(app), QStringList{link});
        QCOMPARE(stack(app), QStringList({u"/"_qs, u"/play"_qs}));
    }
}

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(u"quillmoor"_qs);
    TestRunningApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_running_app.moc"
