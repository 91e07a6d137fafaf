/*
 * Checks Router as a plain stack of routes that reports its changes by signals, without a window.
 * Each test makes its own Router, which starts with Home alone, moves it by push, go, pop, back,
 * open or showPlayer, and compares the resulting stack and signal counts. Two rules run through
 * the cases: the stack keeps at least one screen, and showPlayer() returns to a player that is
 * already there instead of adding another.
 */
#include "state/router.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using Route = Router::Route;

class TestRouter : public QObject {
    Q_OBJECT

private slots:
    void pathsOutsideTheTableShowHome_data();
    void pathsOutsideTheTableShowHome();
    void onlyThePasteRoutePastes();
    void startsHome();
    void pushStacksEvenTheSameRoute();
    void goReplacesTheStack();
    void popStopsAtTheLastScreen();
    void backGoesHomeFromALoneScreen();
    void outsideRequests_data();
    void outsideRequests();
    void onlyOnePlayer_data();
    void onlyOnePlayer();
};

void TestRouter::pathsOutsideTheTableShowHome_data()
{
    // Paths must match exactly: /play opens the player in outsideRequests, but /play/ with its
    // slash falls back to home.
    QTest::addColumn<QString>("path");
    QTest::newRow("mistyped") << u"/setings"_s;
    QTest::newRow("trailing slash") << u"/play/"_s;
    QTest::newRow("empty") << QString();
}

void TestRouter::pathsOutsideTheTableShowHome()
{
    QFETCH(QString, path);
    QCOMPARE(Router::routeOf(path), Route::Home);
}

void TestRouter::onlyThePasteRoutePastes()
{
    for (const Route route : {Route::Home, Route::Player, Route::History, Route::Queue,
                              Route::Settings}) {
        // A route may leave the property out altogether: value() then returns an invalid QVariant,
        // which converts to false.
        QVERIFY(!Router::screenProperties(route).value(u"autoPaste"_s).toBool());
    }
    QCOMPARE(Router::screenProperties(Route::Paste).value(u"autoPaste"_s), QVariant(true));
    // Paste has no screen of its own; it is the home screen with autoPaste set.
    QCOMPARE(Router::screenFor(Route::Paste), Router::screenFor(Route::Home));
}

void TestRouter::startsHome()
{
    Router router;
    QCOMPARE(router.stack(), QList{Route::Home});
    QVERIFY(!router.canPop());
}

void TestRouter::pushStacksEvenTheSameRoute()
{
    Router router;
    QSignalSpy pushed(&router, &Router::pushed);
    router.push(Route::History);
    router.push(Route::History);
    QCOMPARE(router.stack(), QList({Route::Home, Route::History, Route::History}));
    QCOMPARE(pushed.count(), 2);
    QVERIFY(router.canPop());
}

void TestRouter::goReplacesTheStack()
{
    Router router;
    router.push(Route::Player);
    router.push(Route::Queue);
    // Attached after the two pushes, so it sees go() alone. Replacing three screens still gives
    // one signal.
    QSignalSpy wentTo(&router, &Router::wentTo);
    router.go(Route::Home);
    QCOMPARE(router.stack(), QList{Route::Home});
    QCOMPARE(wentTo.count(), 1);
    QVERIFY(!router.canPop());
}

void TestRouter::popStopsAtTheLastScreen()
{
    Router router;
    router.push(Route::Settings);
    QSignalSpy popped(&router, &Router::popped);
    router.pop();
    // Only Home is left by now, so this second pop changes nothing and emits nothing, which is why
    // the count below is 1.
    router.pop();
    QCOMPARE(router.stack(), QList{Route::Home});
    QCOMPARE(popped.count(), 1);
}

void TestRouter::backGoesHomeFromALoneScreen()
{
    Router router;
    router.go(Route::Settings);
    // Settings is alone on the stack, so there is nothing to pop to and back() puts Home in its
    // place. Further down the player lies over Home, and the same call simply uncovers it.
    router.back();
    QCOMPARE(router.stack(), QList{Route::Home});

    router.push(Route::Player);
    router.back();
    QCOMPARE(router.stack(), QList{Route::Home});
}

void TestRouter::outsideRequests_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<Route>>("stack");
    // Every row starts from Home and Queue. Only the path / replaces that stack; an unknown path
    // also shows home, but as a third screen on top.
    QTest::newRow("home replaces the stack") << u"/"_s << QList{Route::Home};
    QTest::newRow("paste is pushed") << u"/paste"_s << QList{Route::Home, Route::Queue, Route::Paste};
    QTest::newRow("queue is pushed") << u"/queue"_s << QList{Route::Home, Route::Queue, Route::Queue};
    QTest::newRow("unknown shows home on top")
        << u"/nowhere"_s << QList{Route::Home, Route::Queue, Route::Home};
    QTest::newRow("the player is shown") << u"/play"_s << QList{Route::Home, Route::Queue, Route::Player};
}

void TestRouter::outsideRequests()
{
    QFETCH(QString, path);
    QFETCH(QList<Route>, stack);
    Router router;
    router.push(Route::Queue);
    router.open(path);
    QCOMPARE(router.stack(), stack);
}

void TestRouter::onlyOnePlayer_data()
{
    QTest::addColumn<QList<Route>>("before");  // pushed over the home screen
    QTest::addColumn<QList<Route>>("after");
    QTest::addColumn<int>("poppedTo");          // -1: no poppedTo
    QTest::addColumn<int>("pushes");

    QTest::newRow("no player yet") << QList{Route::Queue} << QList{Route::Home, Route::Queue, Route::Player}
                                   << -1 << 1;
    QTest::newRow("the player on top") << QList{Route::Player} << QList{Route::Home, Route::Player}
                                       << -1 << 0;
    // Home, Player, Queue and History are cut back to Home and Player in one step, with a single
    // poppedTo carrying 2 and no push.
    QTest::newRow("the player covered")
        << QList{Route::Player, Route::Queue, Route::History}
        << QList{Route::Home, Route::Player} << 2 << 0;
}

void TestRouter::onlyOnePlayer()
{
    QFETCH(QList<Route>, before);
    QFETCH(QList<Route>, after);
    QFETCH(int, poppedTo);
    QFETCH(int, pushes);
    Router router;
    for (const Route route : before)
        router.push(route);
    // The spies start after the setup pushes, so they count only what showPlayer() emits.
    QSignalSpy pushed(&router, &Router::pushed);
    QSignalSpy popped(&router, &Router::poppedTo);

    router.showPlayer();

    QCOMPARE(router.stack(), after);
    QCOMPARE(pushed.count(), pushes);
    QCOMPARE(popped.count(), poppedTo < 0 ? 0 : 1);
    // Rows with -1 expect no signal, and taking first() of an empty spy would fail an assertion.
    if (poppedTo >= 0)
        QCOMPARE(popped.first().first().toInt(), poppedTo);
}

// No application object is needed, because these signals are delivered directly and nothing waits
// for an event loop.
QTEST_APPLESS_MAIN(TestRouter)
#include "tst_router.moc"
