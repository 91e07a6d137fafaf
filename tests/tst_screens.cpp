/*
 * Drives the app's real window through a harness and checks what its screens show. Each test
 * builds its own AppHarness, which gives access to the state, the preferences, the clipboard and
 * the window. Tests act by clicking items found by object name, or by calling the state providers
 * and the router directly. Results are read back from QML properties, the router's stack and the
 * state. Changes can reach the screen through the event loop, so a test waits for one visible sign
 * with a QTRY macro, and plain checks after it cover what must have changed by then.
 */
#include "state/queue.h"
#include "state/router.h"
#include "support/app_harness.h"
#include "support/sample_links.h"
#include "support/write_block.h"

#include <QFile>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The screens as a person sees them, in the real window on a real display. Screenshots land
// in <build>/screenshots for review.
class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void freshHome();
    void homeWithHistoryAndQueue();
    void linkFieldMenu();
    void chromeNavigates();
    void historyReplaysAndRequeues();
    void settingsInEveryLanguage();
    void pasteRouteWithEmptyClipboard();
    void errorFollowsTheLanguage();
    void emptyQueueInBothLanguages();
    void queueInBothLanguages();
    void changesNotSavedSayItOnce_data();
    void changesNotSavedSayItOnce();

private:
    // A null item counts as not shown, so !isShown(...) holds both for a hidden item and for one
    // that was never created.
    static bool isShown(QQuickItem *item) { return item && item->isVisible(); }
    static int visibleLinkTiles(QQuickItem *item);
};

// Counts link tiles by walking the visual tree and adding one for each visible item that has a
// showAdd property, whatever its value. A hidden item ends the walk there, since its children
// cannot be visible either: a visible list with five visible tiles and two hidden ones gives 5.
// Tiles scrolled out of view still count, because isVisible() says nothing about position.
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
    QTRY_VERIFY(harness.find(u"howItWorks"_s));
    QVERIFY(isShown(harness.find(u"howItWorks"_s)));
    QVERIFY(!isShown(harness.find(u"queueCard"_s)));
    QVERIFY(!isShown(harness.find(u"errorLine"_s)));
    QVERIFY(!isShown(harness.find(u"clipBanner"_s)));
    harness.screenshot(u"home-fresh.png"_s);
}

void TestScreens::linkFieldMenu()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QQuickItem *field = harness.find(u"linkField"_s);
    QVERIFY(field);
    field->setProperty("text", u"https://youtu.be/dQw4w9WgXcQ"_s);

    // A right click opens the field's menu, made then.
    const QPoint inField = field->mapToScene(QPointF(20, field->height() / 2)).toPoint();
    QTest::mouseClick(harness.window(), Qt::RightButton, {}, inField);
    QObject *menu = nullptr;
    // The assignment sits inside the macro so that each retry searches again; the menu does not
    // exist until the click is handled.
    QTRY_VERIFY((menu = harness.window()->findChild<QObject *>(u"linkFieldMenu"_s)));
    QTRY_VERIFY(menu->property("opened").toBool());
    QStringList entries;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
        entries.append(entry->property("text").toString());
    }
    QCOMPARE(entries, QStringList({u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Select all"_s}));

    QQuickItem *selectAll = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, selectAll), Q_ARG(int, 3));
    // Before the entry is laid out its width can be 0, and the centre computed below would then
    // fall on its edge.
    QTRY_VERIFY(selectAll->isVisible() && selectAll->width() > 0);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      selectAll->mapToScene(QPointF(selectAll->width() / 2, selectAll->height() / 2)).toPoint());
    QTRY_COMPARE(field->property("selectedText").toString(), u"https://youtu.be/dQw4w9WgXcQ"_s);
    QTRY_VERIFY(!menu->property("opened").toBool());
}

void TestScreens::homeWithHistoryAndQueue()
{
    AppHarness harness;
    // Counts down so that watched1 is added last and is the newest.
    for (int i = 12; i >= 1; --i)
        harness.state.recentProvider().add(u"https://youtu.be/watched%1abc"_s.arg(i));
    harness.state.queueProvider().start({u"https://youtu.be/aaaaaaa"_s, u"https://youtu.be/bbbbbbb"_s,
                                         u"https://youtu.be/ccccccc"_s, u"https://youtu.be/ddddddd"_s});
    // start() begins at index 0, so this moves to index 1. Of the four links, 4 - 1 - 1 = 2 come
    // after it, which is the number in the card's title.
    harness.state.queueProvider().next();
    harness.clipboard.content = u"https://youtu.be/dQw4w9WgXcQ"_s;
    harness.app.lifecycle().changed(Lifecycle::State::resumed);

    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(isShown(harness.find(u"queueCard"_s)));
    QCOMPARE(harness.find(u"queueCardTitle"_s)->property("text").toString(), u"Play queue (2 left)"_s);
    QVERIFY(!isShown(harness.find(u"howItWorks"_s)));
    QTRY_VERIFY(isShown(harness.find(u"clipBanner"_s)));
    // Home shows 5 of the 12 links added; the history screen shows 10.
    QCOMPARE(visibleLinkTiles(harness.screen()), 5);
    harness.screenshot(u"home-history-queue.png"_s);

    // The same in German, every text of it at once.
    harness.state.langProvider().set(u"de"_s);
    QTRY_COMPARE(harness.find(u"playButton"_s)->property("text").toString(), u"Abspielen"_s);
    // No wait here: the play button's text has already changed, and the other texts have to change
    // in the same step.
    QCOMPARE(harness.find(u"queueCardTitle"_s)->property("text").toString(),
             u"Warteschlange (noch 2)"_s);
    QCOMPARE(harness.find(u"pasteButton"_s)->property("text").toString(), u"Einfügen"_s);
    harness.screenshot(u"home-de.png"_s);
    harness.state.langProvider().set(u"en"_s);

    harness.click(harness.find(u"clearRecent"_s));
    QTRY_VERIFY(isShown(harness.find(u"howItWorks"_s)));
    QCOMPARE(harness.state.recentProvider().value(), QStringList());
}

void TestScreens::chromeNavigates()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(harness.find(u"historyButton"_s));

    harness.click(harness.find(u"historyButton"_s));
    QTRY_COMPARE(harness.screen()->objectName(), u"historyScreen"_s);
    harness.click(harness.find(u"historyButton"_s)); // a second history screen stacks
    QTRY_COMPARE(harness.app.router()->stack(), QList({Router::Route::Home, Router::Route::History, Router::Route::History}));

    harness.click(harness.find(u"backLink"_s));
    QTRY_COMPARE(harness.app.router()->stack(), QList({Router::Route::Home, Router::Route::History}));

    harness.click(harness.find(u"settingsButton"_s));
    QTRY_COMPARE(harness.screen()->objectName(), u"settingsScreen"_s);
    harness.click(harness.find(u"brand"_s)); // home from any depth
    // The stack was Home, History, Settings. The brand cuts it back to one entry instead of
    // putting another Home on top.
    QTRY_COMPARE(harness.app.router()->stack(), QList{Router::Route::Home});
    QTRY_COMPARE(harness.screen()->objectName(), u"homeScreen"_s);

    // A screen alone on the stack goes home by its back link.
    harness.app.router()->go(Router::Route::Queue);
    QTRY_COMPARE(harness.screen()->objectName(), u"queueScreen"_s);
    harness.click(harness.find(u"backLink"_s));
    QTRY_COMPARE(harness.screen()->objectName(), u"homeScreen"_s);
    QCOMPARE(harness.app.router()->stack(), QList{Router::Route::Home});

    // An unknown path shows the home screen.
    harness.app.router()->open(u"/nowhere"_s);
    // The home screen was showing already, so its name alone would prove nothing; the second entry
    // shows that the path was opened.
    QTRY_COMPARE(harness.app.router()->stack().size(), 2);
    QTRY_COMPARE(harness.screen()->objectName(), u"homeScreen"_s);
}

void TestScreens::historyReplaysAndRequeues()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.app.router()->push(Router::Route::History);
    QTRY_VERIFY(isShown(harness.find(u"historyEmpty"_s)));
    QCOMPARE(visibleLinkTiles(harness.screen()), 0);

    for (int i = 12; i >= 1; --i)
        harness.state.recentProvider().add(u"https://youtu.be/watched%1abc"_s.arg(i));
    // The screen is already open, so its rows have to appear as the links are added.
    QTRY_COMPARE(visibleLinkTiles(harness.screen()), 10);
    QVERIFY(!isShown(harness.find(u"historyEmpty"_s)));
    harness.screenshot(u"history-en.png"_s);

    // Add on a queue of 9 takes the link; on a full queue it says so and changes nothing.
    harness.state.queueProvider().start(queuedLinks(9));
    QObject *notice = harness.window()->findChild<QObject *>(u"notice"_s);
    harness.click(harness.find(u"addButton"_s)); // the first row's
    // Rows run newest first, so the first row is watched1, and adding puts it at the end of the
    // queue.
    QCOMPARE(harness.state.queueProvider().value().items.last(), u"https://youtu.be/watched1abc"_s);
    QTRY_COMPARE(notice->property("text").toString(), u"Added to the queue."_s);
    harness.click(harness.find(u"addButton"_s));
    // The first click filled the queue, 9 + 1 = 10, so the second click on the same row leaves it
    // at 10.
    QCOMPARE(harness.state.queueProvider().value().items.size(), 10);
    QTRY_COMPARE(notice->property("text").toString(), u"The queue is full (10 links max)."_s);

    // Tapping a row plays that link alone.
    harness.click(harness.find(u"linkTile3"_s));
    // Tile names count from 1, so linkTile3 is the third newest, watched3. The ten links queued
    // before are replaced, not added to.
    QCOMPARE(harness.state.queueProvider().value().items, QStringList{u"https://youtu.be/watched3abc"_s});
    QTRY_COMPARE(harness.app.router()->stack().last(), Router::Route::Player);
}

void TestScreens::settingsInEveryLanguage()
{
    AppHarness harness;
    for (int i = 3; i >= 1; --i)
        harness.state.recentProvider().add(u"https://youtu.be/watched%1abc"_s.arg(i));
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // Settings goes on top of History so that popping later uncovers screens that were hidden
    // while the language changed.
    harness.app.router()->push(Router::Route::History);
    harness.app.router()->push(Router::Route::Settings);
    QTRY_VERIFY(harness.find(u"versionLine"_s));
    QVERIFY(harness.find(u"versionLine"_s)->property("text").toString().endsWith(u" · Ostrafell"_s));
    QVERIFY(harness.find(u"lang_en"_s)->property("checked").toBool());
    QVERIFY(!harness.find(u"lang_fr"_s)->property("checked").toBool());
    QVERIFY(!harness.find(u"lang_de"_s)->property("checked").toBool());
    harness.screenshot(u"settings-en.png"_s);

    harness.click(harness.find(u"lang_de"_s));
    QTRY_COMPARE(harness.state.langProvider().value(), u"de"_s);
    QTRY_COMPARE(harness.find(u"backLink"_s)->property("label").toString(), u"Startseite"_s);
    QVERIFY(harness.find(u"lang_de"_s)->property("checked").toBool());
    QVERIFY(!harness.find(u"lang_en"_s)->property("checked").toBool());
    harness.screenshot(u"settings-de.png"_s);

    harness.click(harness.find(u"lang_fr"_s));
    QTRY_COMPARE(harness.state.langProvider().value(), u"fr"_s);
    QTRY_VERIFY(harness.find(u"lang_fr"_s)->property("checked").toBool());
    QVERIFY(!harness.find(u"lang_en"_s)->property("checked").toBool());
    QVERIFY(!harness.find(u"lang_de"_s)->property("checked").toBool());
    QTRY_COMPARE(harness.find(u"backLink"_s)->property("label").toString(), u"Accueil"_s);
    harness.screenshot(u"settings-fr.png"_s);

    // The screens underneath changed language at the same time.
    harness.app.router()->pop();
    // No wait after pop(): the uncovered screen must be current at once, with its French text
    // already in place.
    QCOMPARE(harness.screen()->objectName(), u"historyScreen"_s);
    QCOMPARE(harness.find(u"backLink"_s)->property("label").toString(), u"Accueil"_s);
    harness.screenshot(u"history-fr.png"_s);
    harness.app.router()->pop();
    QCOMPARE(harness.find(u"playButton"_s)->property("text").toString(), u"Lire"_s);
    harness.app.router()->push(Router::Route::Settings);
    QTRY_VERIFY(harness.find(u"weeklySwitch"_s));

    // Off flips at once, nothing asked.
    QVERIFY(harness.find(u"weeklySwitch"_s)->property("checked").toBool());
    harness.click(harness.find(u"weeklySwitch"_s));
    // Both the state and the switch are checked, as a switch that flipped only on screen would
    // pass the second check alone.
    QTRY_VERIFY(!harness.state.weeklyProvider().value());
    QTRY_VERIFY(!harness.find(u"weeklySwitch"_s)->property("checked").toBool());
}

void TestScreens::pasteRouteWithEmptyClipboard()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.app.router()->push(Router::Route::Paste);
    QTRY_COMPARE(harness.app.router()->stack().size(), 2);
    QTRY_VERIFY(isShown(harness.find(u"errorLine"_s)));
    QCOMPARE(harness.find(u"errorLine"_s)->property("text").toString(),
             u"Nothing to paste: copy a link first (Share → Copy link)."_s);
}

void TestScreens::errorFollowsTheLanguage()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QTRY_VERIFY(harness.find(u"playButton"_s));
    harness.click(harness.find(u"playButton"_s)); // empty field: "invalid"
    QTRY_VERIFY(isShown(harness.find(u"errorLine"_s)));
    QCOMPARE(harness.find(u"errorLine"_s)->property("text").toString(),
             u"That's not a recognised link. Try a TikTok, YouTube or video file link."_s);

    harness.state.langProvider().set(u"fr"_s);
    QTRY_COMPARE(harness.find(u"playButton"_s)->property("text").toString(), u"Lire"_s);
    // The error was raised in English and nothing raises it again, so the line must be translated
    // anew and not kept as the text first shown.
    QCOMPARE(harness.find(u"errorLine"_s)->property("text").toString(),
             u"Ce n'est pas un lien reconnu. Essayez un lien TikTok, YouTube ou un fichier vidéo."_s);
    harness.screenshot(u"home-french-error.png"_s);
}

void TestScreens::emptyQueueInBothLanguages()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.app.router()->push(Router::Route::Queue);
    QTRY_VERIFY(isShown(harness.find(u"queueEmpty"_s)));
    harness.screenshot(u"queue-empty-en.png"_s);

    harness.state.langProvider().set(u"fr"_s);
    // The French label is the sign that the change has reached the window; a screenshot taken
    // earlier could still show English.
    QTRY_COMPARE(harness.find(u"backLink"_s)->property("label").toString(), u"Accueil"_s);
    harness.screenshot(u"queue-empty-fr.png"_s);
}

void TestScreens::queueInBothLanguages()
{
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.state.queueProvider().start({u"https://www.tiktok.com/@quill/video/7301234567890123456"_s,
                                         u"https://youtu.be/dQw4w9WgXcQ"_s,
                                         u"https://example.org/clips/evening-walk.mp4"_s,
                                         u"https://fb.watch/abcdef/"_s});
    harness.state.queueProvider().playAt(1);
    harness.app.router()->push(Router::Route::Queue);
    QTRY_VERIFY(isShown(harness.find(u"queueRow3"_s)));
    harness.screenshot(u"queue-en.png"_s);

    harness.state.langProvider().set(u"fr"_s);
    QTRY_COMPARE(harness.find(u"backLink"_s)->property("label").toString(), u"Accueil"_s);
    harness.screenshot(u"queue-fr.png"_s);
}

void TestScreens::changesNotSavedSayItOnce_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("saying");
    // Each saying ends in a colon and a space because the reason for the failure is appended to it
    // below.
    QTest::newRow("en") << u"en"_s << u"Your changes can't be saved: "_s;
    QTest::newRow("fr") << u"fr"_s << u"Vos modifications ne peuvent pas être enregistrées : "_s;
}

void TestScreens::changesNotSavedSayItOnce()
{
    QFETCH(QString, lang);
    QFETCH(QString, saying);
    AppHarness harness;
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    const QStringList links = queuedLinks(3);
    QueueNotifier &queue = harness.state.queueProvider();
    harness.state.langProvider().set(lang);
    queue.start({links[0]});
    // Forces a first good save, so that the file holds one link and there is known content to
    // compare with later.
    harness.prefs.flush();
    // Reads the file itself and not the store's memory; a file that cannot be opened gives an
    // empty array.
    const auto stored = [&harness] {
        QFile file(harness.prefs.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = stored();
    QSignalSpy shown(&harness.app, &QuillmoorApp::noticeRequested);
    QSignalSpy withdrawn(&harness.app, &QuillmoorApp::noticeWithdrawn);
    QObject *notice = harness.window()->findChild<QObject *>(u"notice"_s);

    {
        // Saves fail for as long as block lives; the end of this scope makes the folder writable
        // again.
        const WriteBlock block(WriteBlock::forThisUser(), harness.dir.path());
        queue.add(links[1]);
        // No flush() here: the notice has to come from the save that the change itself sets off.
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().toString(), saying + block.reason());
        QTRY_VERIFY(notice->property("opened").toBool());
        QCOMPARE(notice->property("text").toString(), saying + block.reason());
        // A second change fails too: no second notice.
        queue.add(links[2]);
        // Forces the second save to be tried now. Without it the count below could be checked
        // before that save had failed.
        harness.prefs.flush();
        QCOMPARE(harness.prefs.writeError(), block.reason());
        QCOMPARE(shown.count(), 1);
        // In memory the queue keeps all three links although the two new ones never reached the
        // disk. The file must still have its old bytes, neither emptied nor half written.
        QCOMPARE(queue.value().items, links);
        QCOMPARE(stored(), before);
    }

    // Writable again: the next change lands with the ones before it, and the notice goes.
    QVERIFY(queue.next());
    QTRY_COMPARE(withdrawn.count(), 1);
    QCOMPARE(withdrawn.first().first().toString(), shown.first().first().toString());
    QTRY_VERIFY(!notice->property("opened").toBool());
    QCOMPARE(shown.count(), 1);
    // A second store on the same path shows what a restart would read, independent of the first
    // store's memory.
    PreferenceStore reopened(harness.prefs.filePath());
    reopened.open();
    QCOMPARE(reopened.stringList(PrefKey::queue), links);
    QCOMPARE(reopened.integer(PrefKey::queueIndex), 1);
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
