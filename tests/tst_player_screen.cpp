#include "service/quillmoor_service.h"
#include "state/queue.h"
#include "state/router.h"
#include "support/app_harness.h"
#include "support/fixtures.h"

#include <QGuiApplication>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using namespace Qt::StringLiterals;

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
    QuillmoorService pages;
    QVERIFY(pages.listen());
    MediaServer media;
    QVERIFY(media.listening());
    const QString first = media.url(u"clip-3s.webm"_s).toString();
    const QString second = first + u"?again"_s;

    AppHarness harness(Endpoints{QUrl(), pages.baseUrl()});
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.state.queueProvider().start({first, second});
    harness.app.router()->push(Router::Route::Player);
    QTRY_COMPARE(harness.screen()->objectName(), u"playerScreen"_s);

    // Playing, then paused and resumed from the controls.
    QTRY_VERIFY_WITH_TIMEOUT(harness.state.playingProvider().value(), 30000);
    QCOMPARE(text(harness, u"toggleButton"_s), u"Pause"_s);
    QCOMPARE(text(harness, u"nextButton"_s), u"Next (1)"_s);
    QMetaObject::invokeMethod(harness.find(u"toggleButton"_s), "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(!harness.state.playingProvider().value(), 10000);
    QCOMPARE(text(harness, u"toggleButton"_s), u"Play"_s);
    QMetaObject::invokeMethod(harness.find(u"toggleButton"_s), "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(harness.state.playingProvider().value(), 10000);
    QTRY_COMPARE(text(harness, u"toggleButton"_s), u"Pause"_s);
    // Playing again, a moment into the clip, whose picture shows by then.
    harness.screenshot(u"player.png"_s);

    // The clip ends: the second link's page plays, and ending it ends the queue.
    QTRY_COMPARE_WITH_TIMEOUT(harness.state.queueProvider().value().index, 1, 30000);
    QTRY_COMPARE(harness.state.recentProvider().value().value(0), second);
    QCOMPARE(text(harness, u"nextButton"_s), u"Next"_s);
    QObject *notice = harness.window()->findChild<QObject *>(u"notice"_s);
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->property("visible").toBool(), 30000);
    QCOMPARE(notice->property("text").toString(), u"End of the queue."_s);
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
