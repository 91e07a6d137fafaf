#include "queue.h"
#include "router.h"
#include "string_table.h"
#include "support/app_harness.h"
#include "support/sample_links.h"

#include <QQmlProperty>

// The screens as a person sees them, in the real window on a real display. Screenshots land
// in <build>/screenshots for review.
class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void freshHome();
    void homeWithHistoryAndQueue();
    void chromeNavigates();
    void historyReplaysAndRequeues();
    void settingsInBothLanguages();
    void pasteRouteWithEmptyClipboard();
    void errorKeepsItsLanguage();
    void emptyQueueInBothLanguages();
    void queueInBothLanguages();

private:
    static bool isShown(QQuickItem *item) { return item && item->isVisible(); }
    static int visibleLinkTiles(QQuickItem *item);
};

int TestScreens::visibleLinkTiles(QQuickItem *item)
{
    if (!item->isVisible())
        return 0;
    int tiles = item->property("showAdd").isValid() ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        tiles += visibleLinkTiles(child);
    return tiles;
}

void TestScreens::freshHome()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(harness.find(u"howItWorks"_qs));
    QVERIFY(isShown(harness.find(u"howItWorks"_qs)));
    QVERIFY(!isShown(harness.find(u"queueCard"_qs)));
    QVERIFY(!isShown(harness.find(u"errorLine"_qs)));
    QVERIFY(!isShown(harness.find(u"clipBanner"_qs)));
    harness.screenshot(u"home-fresh.png"_qs);
}

void TestScreens::homeWithHistoryAndQueue()
{
    AppHarness harness;
    for (int i = 12; i >= 1; --i)
        harness.state.recentProvider().add(u"https://youtu.be/watched%1abc"_qs.arg(i));
    harness.state.queueProvider().start({u"https://youtu.be/aaaaaaa"_qs, u"https://youtu.be/bbbbbbb"_qs,
                                         u"https://youtu.be/ccccccc"_qs, u"https://youtu.be/ddddddd"_qs});
    harness.state.queueProvider().next();
    harness.clipboard.content = u"https://youtu.be/dQw4w9WgXcQ"_qs;
    harness.app.lifecycle().changed(Lifecycle::State::resumed);

    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(isShown(harness.find(u"queueCard"_qs)));
    QCOMPARE(harness.find(u"queueCardTitle"_qs)->property("text").toString(), u"Play queue (2 left)"_qs);
    QVERIFY(!isShown(harness.find(u"howItWorks"_qs)));
    QTRY_VERIFY(isShown(harness.find(u"clipBanner"_qs)));
    QCOMPARE(visibleLinkTiles(harness.screen()), 5);
    harness.screenshot(u"home-history-queue.png"_qs);

    harness.click(harness.find(u"clearRecent"_qs));
    QTRY_VERIFY(isShown(harness.find(u"howItWorks"_qs)));
    QCOMPARE(harness.state.recentProvider().value(), QStringList());
}

void TestScreens::chromeNavigates()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(harness.find(u"historyButton"_qs));

    harness.click(harness.find(u"historyButton"_qs));
    QTRY_COMPARE(harness.screen()->objectName(), u"historyScreen"_qs);
    harness.click(harness.find(u"historyButton"_qs)); // a second history screen stacks
    QTRY_COMPARE(harness.app.router()->stack(), QStringList({u"/"_qs, u"/history"_qs, u"/history"_qs}));

    harness.click(harness.find(u"backLink"_qs));
    QTRY_COMPARE(harness.app.router()->stack(), QStringList({u"/"_qs, u"/history"_qs}));

    harness.click(harness.find(u"settingsButton"_qs));
    QTRY_COMPARE(harness.screen()->objectName(), u"settingsScreen"_qs);
    harness.click(harness.find(u"brand"_qs)); // home from any depth
    QTRY_COMPARE(harness.app.router()->stack(), QStringList{u"/"_qs});
    QTRY_COMPARE(harness.screen()->objectName(), u"homeScreen"_qs);

    // A screen alone on the stack goes home by its back link.
    harness.app.router()->go(u"/queue"_qs);
    QTRY_COMPARE(harness.screen()->objectName(), u"queueScreen"_qs);
    harness.click(harness.find(u"backLink"_qs));
    QTRY_COMPARE(harness.screen()->objectName(), u"homeScreen"_qs);
    QCOMPARE(harness.app.router()->stack(), QStringList{u"/"_qs});

    // An unknown path shows the home screen.
    harness.app.router()->push(u"/nowhere"_qs);
    QTRY_COMPARE(harness.app.router()->stack().size(), 2);
    QTRY_COMPARE(harness.screen()->objectName(), u"homeScreen"_qs);
}

void TestScreens::historyReplaysAndRequeues()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.app.router()->push(u"/history"_qs);
    QTRY_VERIFY(isShown(harness.find(u"historyEmpty"_qs)));
    QCOMPARE(visibleLinkTiles(harness.screen()), 0);

    for (int i = 12; i >= 1; --i)
        harness.state.recentProvider().add(u"https://youtu.be/watched%1abc"_qs.arg(i));
    QTRY_COMPARE(visibleLinkTiles(harness.screen()), 10);
    QVERIFY(!isShown(harness.find(u"historyEmpty"_qs)));
    harness.screenshot(u"history-en.png"_qs);

    // Add on a queue of 9 takes the link; on a full queue it says so and changes nothing.
    harness.state.queueProvider().start(queuedLinks(9));
    QObject *notice = harness.window()->findChild<QObject *>(u"notice"_qs);
    harness.click(harness.find(u"addButton"_qs)); // the first row's
    QCOMPARE(harness.state.queueProvider().value().items.last(), u"https://youtu.be/watched1abc"_qs);
    QTRY_COMPARE(notice->property("text").toString(), u"Added to the queue."_qs);
    harness.click(harness.find(u"addButton"_qs));
    QCOMPARE(harness.state.queueProvider().value().items.size(), 10);
    QTRY_COMPARE(notice->property("text").toString(), u"The queue is full (10 links max)."_qs);

    // Tapping a row plays that link alone.
    harness.app.playNow(u"https://youtu.be/watched3abc"_qs);
    QCOMPARE(harness.state.queueProvider().value().items, QStringList{u"https://youtu.be/watched3abc"_qs});
    QTRY_COMPARE(harness.app.router()->stack().last(), u"/play"_qs);
}

void TestScreens::settingsInBothLanguages()
{
    AppHarness harness;
    for (int i = 3; i >= 1; --i)
        harness.state.recentProvider().add(u"https://youtu.be/watched%1abc"_qs.arg(i));
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.app.router()->push(u"/history"_qs);
    harness.app.router()->push(u"/settings"_qs);
    QTRY_VERIFY(harness.find(u"versionLine"_qs));
    QVERIFY(harness.find(u"versionLine"_qs)->property("text").toString().endsWith(u" · Ostrafell"_qs));
    QVERIFY(harness.find(u"lang_en"_qs)->property("checked").toBool());
    harness.screenshot(u"settings-en.png"_qs);

    harness.click(harness.find(u"lang_fr"_qs));
    QTRY_COMPARE(harness.state.langProvider().value(), u"fr"_qs);
    QTRY_VERIFY(harness.find(u"lang_fr"_qs)->property("checked").toBool());
    QVERIFY(!harness.find(u"lang_en"_qs)->property("checked").toBool());
    QTRY_COMPARE(harness.find(u"backLink"_qs)->property("label").toString(), u"Accueil"_qs);
    harness.screenshot(u"settings-fr.png"_qs);

    // The screens underneath changed language at the same time.
    harness.app.router()->pop();
    QCOMPARE(harness.screen()->objectName(), u"historyScreen"_qs);
    QCOMPARE(harness.find(u"backLink"_qs)->property("label").toString(), u"Accueil"_qs);
    harness.screenshot(u"history-fr.png"_qs);
    harness.app.router()->pop();
    QCOMPARE(harness.find(u"playButton"_qs)->property("text").toString(), u"Lire"_qs);
    harness.app.router()->push(u"/settings"_qs);
    QTRY_VERIFY(harness.find(u"weeklySwitch"_qs));

    // Off flips at once, nothing asked.
    QVERIFY(harness.find(u"weeklySwitch"_qs)->property("checked").toBool());
    harness.click(harness.find(u"weeklySwitch"_qs));
    QTRY_VERIFY(!harness.state.weeklyProvider().value());
    QTRY_VERIFY(!harness.find(u"weeklySwitch"_qs)->property("checked").toBool());
}

void TestScreens::pasteRouteWithEmptyClipboard()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.app.router()->push(u"/paste"_qs);
    QTRY_COMPARE(harness.app.router()->stack().size(), 2);
    QTRY_VERIFY(isShown(harness.find(u"errorLine"_qs)));
    QCOMPARE(harness.find(u"errorLine"_qs)->property("text").toString(),
             u"Nothing to paste: copy a link first (Share → Copy link)."_qs);
}

void TestScreens::errorKeepsItsLanguage()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(harness.find(u"playButton"_qs));
    harness.click(harness.find(u"playButton"_qs)); // empty field: "invalid"
    QTRY_VERIFY(isShown(harness.find(u"errorLine"_qs)));
    const QString english = harness.find(u"errorLine"_qs)->property("text").toString();

    harness.state.langProvider().set(u"fr"_qs);
    QTRY_COMPARE(harness.find(u"playButton"_qs)->property("text").toString(), u"Lire"_qs);
    QCOMPARE(harness.find(u"errorLine"_qs)->property("text").toString(), english);
    harness.screenshot(u"home-french-error.png"_qs);
}

void TestScreens::emptyQueueInBothLanguages()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.app.router()->push(u"/queue"_qs);
    QTRY_VERIFY(isShown(harness.find(u"queueEmpty"_qs)));
    harness.screenshot(u"queue-empty-en.png"_qs);

    harness.state.langProvider().set(u"fr"_qs);
    QTRY_COMPARE(harness.find(u"backLink"_qs)->property("label").toString(), u"Accueil"_qs);
    harness.screenshot(u"queue-empty-fr.png"_qs);
}

void TestScreens::queueInBothLanguages()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.state.queueProvider().start({u"https://www.tiktok.com/@quill/video/7301234567890123456"_qs,
                                         u"https://youtu.be/dQw4w9WgXcQ"_qs,
                                         u"https://example.org/clips/evening-walk.mp4"_qs,
                                         u"https://fb.watch/abcdef/"_qs});
    harness.state.queueProvider().playAt(1);
    harness.app.router()->push(u"/queue"_qs);
    QTRY_VERIFY(isShown(harness.find(u"queueRow3"_qs)));
    harness.screenshot(u"queue-en.png"_qs);

    harness.state.langProvider().set(u"fr"_qs);
    QTRY_COMPARE(harness.find(u"backLink"_qs)->property("label").toString(), u"Accueil"_qs);
    harness.screenshot(u"queue-fr.png"_qs);
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
