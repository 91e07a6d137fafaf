#include "local_server.h"
#include "queue.h"
#include "router.h"
#include "support/app_harness.h"

#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

// The player screen end to end: the app's own page server, the real web engine, two local
// clips in the queue.
class TestPlayerScreen : public QObject {
    Q_OBJECT

private slots:
    void playsThroughTheQueue();

private:
    static QString text(AppHarness &harness, const QString &objectName)
    {
        QQuickItem *item = harness.find(objectName);
        return item ? item->property("text").toString() : QString();
    }
};

void TestPlayerScreen::playsThroughTheQueue()
{
    LocalServer pages;
    QVERIFY(pages.listen());
    QHttpServer media;
    media.route(u"/media/<arg>"_qs, [](const QString &name) {
        return QHttpServerResponse::fromFile(QStringLiteral(QUILLMOOR_FIXTURES "/") + name);
    });
    const quint16 port = media.listen(QHostAddress::LocalHost);
    QVERIFY(port != 0);
    const QString first = u"http://127.0.0.1:%1/media/clip-3s.webm"_qs.arg(port);
    const QString second = first + u"?again"_qs;

    AppHarness harness(Endpoints{QUrl(), pages.baseUrl()});
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.state.queueProvider().start({first, second});
    harness.app.router()->push(u"/play"_qs);
    QTRY_COMPARE(harness.screen()->objectName(), u"playerScreen"_qs);

    // Playing, then paused and resumed from the controls.
    QTRY_VERIFY_WITH_TIMEOUT(harness.state.playingProvider().value(), 30000);
    QCOMPARE(text(harness, u"toggleButton"_qs), u"Pause"_qs);
    QCOMPARE(text(harness, u"nextButton"_qs), u"Next (1)"_qs);
    harness.screenshot(u"player.png"_qs);
    QMetaObject::invokeMethod(harness.find(u"toggleButton"_qs), "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(!harness.state.playingProvider().value(), 10000);
    QCOMPARE(text(harness, u"toggleButton"_qs), u"Play"_qs);
    QMetaObject::invokeMethod(harness.find(u"toggleButton"_qs), "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(harness.state.playingProvider().value(), 10000);
    QTRY_COMPARE(text(harness, u"toggleButton"_qs), u"Pause"_qs);

    // The clip ends: the second link's page plays, and ending it ends the queue.
    QTRY_COMPARE_WITH_TIMEOUT(harness.state.queueProvider().value().index, 1, 30000);
    QTRY_COMPARE(harness.state.recentProvider().value().value(0), second);
    QCOMPARE(text(harness, u"nextButton"_qs), u"Next"_qs);
    QObject *notice = harness.window()->findChild<QObject *>(u"notice"_qs);
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->property("visible").toBool(), 30000);
    QCOMPARE(notice->property("text").toString(), u"End of the queue."_qs);
    QCOMPARE(harness.state.queueProvider().value().index, 1);
    QCOMPARE(harness.state.recentProvider().value(), QStringList({second, first}));
}

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TestPlayerScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_screen.moc"
