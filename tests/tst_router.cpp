#include "router.h"

#include <QSignalSpy>
#include <QTest>

class TestRouter : public QObject {
    Q_OBJECT

private slots:
    void screens_data();
    void screens();
    void startsHome();
    void pushStacksEvenTheSamePath();
    void goReplacesTheStack();
    void popStopsAtTheLastScreen();
};

void TestRouter::screens_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("autoPaste");
    QTest::newRow("home") << u"/"_qs << u"HomeScreen.qml"_qs << false;
    QTest::newRow("paste") << u"/paste"_qs << u"HomeScreen.qml"_qs << true;
    QTest::newRow("play") << u"/play"_qs << u"PlayerScreen.qml"_qs << false;
    QTest::newRow("history") << u"/history"_qs << u"HistoryScreen.qml"_qs << false;
    QTest::newRow("queue") << u"/queue"_qs << u"QueueScreen.qml"_qs << false;
    QTest::newRow("settings") << u"/settings"_qs << u"SettingsScreen.qml"_qs << false;
    QTest::newRow("mistyped") << u"/setings"_qs << u"HomeScreen.qml"_qs << false;
    QTest::newRow("trailing slash") << u"/play/"_qs << u"HomeScreen.qml"_qs << false;
    QTest::newRow("empty") << QString() << u"HomeScreen.qml"_qs << false;
}

void TestRouter::screens()
{
    QFETCH(QString, path);
    QFETCH(QString, screen);
    QFETCH(bool, autoPaste);
    QCOMPARE(Router::screenFor(path), screen);
    QCOMPARE(Router::autoPasteFor(path), autoPaste);
}

void TestRouter::startsHome()
{
    Router router;
    QCOMPARE(router.stack(), QStringList{u"/"_qs});
    QVERIFY(!router.canPop());
}

void TestRouter::pushStacksEvenTheSamePath()
{
    Router router;
    QSignalSpy pushed(&router, &Router::pushed);
    router.push(u"/history"_qs);
    router.push(u"/history"_qs);
    QCOMPARE(router.stack(), QStringList({u"/"_qs, u"/history"_qs, u"/history"_qs}));
    QCOMPARE(pushed.count(), 2);
    QVERIFY(router.canPop());
}

void TestRouter::goReplacesTheStack()
{
    Router router;
    router.push(u"/play"_qs);
    router.push(u"/queue"_qs);
    QSignalSpy wentTo(&router, &Router::wentTo);
    router.go(u"/"_qs);
    QCOMPARE(router.stack(), QStringList{u"/"_qs});
    QCOMPARE(wentTo.count(), 1);
    QVERIFY(!router.canPop());
}

void TestRouter::popStopsAtTheLastScreen()
{
    Router router;
    router.push(u"/settings"_qs);
    QSignalSpy popped(&router, &Router::popped);
    router.pop();
    router.pop();
    QCOMPARE(router.stack(), QStringList{u"/"_qs});
    QCOMPARE(popped.count(), 1);
}

QTEST_APPLESS_MAIN(TestRouter)
#include "tst_router.moc"
