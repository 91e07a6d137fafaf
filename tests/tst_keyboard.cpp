/*
 * Drives the real application window with synthetic key presses and checks what they do to the
 * route stack, the queue, the focus and the player. A fresh application is built before each test
 * and torn down after it, while the local page and media servers and the recording player handle
 * are shared by the whole run. A test usually sets the clipboard or the queue, moves to a screen,
 * waits for it to settle, sends keys and then compares state. Effects that may arrive later are
 * polled with the QTRY macros; plain comparisons demand that the effect is already there when the
 * key press returns.
 */
#include "player/player_state.h"
#include "screens/link_field_state.h"
#include "service/quillmoor_service.h"
#include "state/queue.h"
#include "state/router.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/recording_handle.h"
#include "support/sample_links.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using namespace Qt::StringLiterals;

// Everything the mouse reaches, reached by the keyboard in the real window under a window
// manager: the shortcuts, Tab with a visible focus ring, and a name for every icon-only button.
class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    // QTest runs initTestCase() once, and init() and cleanup() around each test function and each
    // row of a table.
    void initTestCase();
    void init();
    void cleanup();

    void pastePlayFromAnyScreen();
    void pasteInAFieldStaysAPaste();
    void tenMegabytePaste_data();
    void tenMegabytePaste();
    void playerKeys();
    void spaceLeavesAFocusedButtonItsOwn();
    void navigationKeys_data();
    void navigationKeys();
    void ctrlLFocusesTheLinkField();
    void ctrlQCloses();
    void theShortcutsSheet();
    void whatAppliesIsFoundByAction();
    void tabGoesThroughTheControlsInReadingOrder();
    void everyButtonHasAName();

private:
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QList<Router::Route> stack() const { return m_harness->app.router()->stack(); }
    // The player screen playing the two clips, with a handle that records the commands.
    void playClips();
    // Null when nothing has the focus, so callers check it before using it.
    QQuickItem *focused() const { return m_harness->window()->activeFocusItem(); }

    // The servers are declared before the harness and outlive it, so the application never runs
    // without the addresses it was given.
    QuillmoorService m_pages;
    MediaServer m_media;
    std::unique_ptr<AppHarness> m_harness;
    // Lives as long as the test object, while the harness is dropped in cleanup(), so the pointer
    // given to the player in playClips() stays valid throughout a test.
    RecordingHandle m_handle;
};

void TestKeyboard::initTestCase()
{
    QVERIFY(m_pages.listen());
    QVERIFY(m_media.listening());
}

void TestKeyboard::init()
{
    // The handle is shared by all tests, and some compare its whole list of commands, so what an
    // earlier test recorded must go.
    m_handle.commands.clear();
    // A new application starts with Home alone on the stack and an empty queue, which several
    // tests rely on without setting it up.
    m_harness = std::make_unique<AppHarness>(Endpoints{QUrl(), m_pages.baseUrl()});
    // Shortcuts and focus work only in the active window, and activation is up to the window
    // manager, hence the generous wait.
    QVERIFY(QTest::qWaitForWindowActive(m_harness->window(), 20000));
    m_harness->waitForScreens();
}

void TestKeyboard::cleanup()
{
    m_harness.reset();
}

// Takes an int because the table of navigation keys stores its keys as int.
void TestKeyboard::key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_harness->window(), Qt::Key(key), modifiers);
}

void TestKeyboard::playClips()
{
    // The long clip comes first, so that it is the one playing and the short one is left for the
    // next-clip key.
    m_harness->state.queueProvider().start(
        {m_media.url(u"clip-60s.webm"_s).toString(), m_media.url(u"clip-3s.webm"_s).toString()});
    m_harness->app.router()->showPlayer();
    // The handle is replaced only after the video really plays, so the start of playback does not
    // go through the recorder.
    QTRY_VERIFY_WITH_TIMEOUT(m_harness->videoPlays(), 30000);
    m_harness->waitForScreens();
    auto *player = m_harness->screen()->property("player").value<PlayerState *>();
    QVERIFY(player);
    player->setHandle(&m_handle);
}

void TestKeyboard::pastePlayFromAnyScreen()
{
    const QString link = m_media.url(u"clip-3s.webm"_s).toString();
    m_harness->clipboard.content = link;
    // Settings is a screen where the paste cannot land in a link field, so the shortcut has to act
    // for the whole window.
    m_harness->app.router()->push(Router::Route::Settings);
    m_harness->waitForScreens();
    key(Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(m_harness->state.queueProvider().value().items, QStringList{link});
    QTRY_COMPARE(stack().last(), Router::Route::Player);
}

void TestKeyboard::pasteInAFieldStaysAPaste()
{
    const QString link = m_media.url(u"clip-3s.webm"_s).toString();
    m_harness->clipboard.content = link;
    key(Qt::Key_L, Qt::ControlModifier);
    // Until the focus has moved, Ctrl+V would still be the play shortcut, so this wait has to come
    // before it.
    QTRY_COMPARE(focused() ? focused()->objectName() : QString(), u"linkField"_s);
    // The field takes the link; nothing is played.
    key(Qt::Key_V, Qt::ControlModifier);
    // The same link and key start playback when no field has the focus; here the text lands in the
    // field, and the stack and the queue stay as they were.
    QCOMPARE(focused()->property("text").toString(), link);
    QCOMPARE(stack(), QList{Router::Route::Home});
    QVERIFY(m_harness->state.queueProvider().value().items.isEmpty());
}

void TestKeyboard::tenMegabytePaste_data()
{
    QTest::addColumn<bool>("queueScreen");
    // "shortcut": Ctrl+V anywhere on home, the paste button on the queue screen; "keys":
    // Ctrl+V in the link field; "middle": the middle button on the link field
    QTest::addColumn<QString>("way");
    QTest::newRow("Ctrl+V on the home screen plays") << false << u"shortcut"_s;
    QTest::newRow("Ctrl+V in the home field, then Play") << false << u"keys"_s;
    QTest::newRow("middle button on the home field, then Play") << false << u"middle"_s;
    QTest::newRow("the queue screen's paste button") << true << u"shortcut"_s;
    QTest::newRow("Ctrl+V in the queue field, then Return") << true << u"keys"_s;
    QTest::newRow("middle button on the queue field, then Return") << true << u"middle"_s;
}

// Ten mebibytes of text with a link near the end, pasted every way there is: the link is
// found, and no field ever holds more than its bound.
void TestKeyboard::tenMegabytePaste()
{
    QFETCH(bool, queueScreen);
    QFETCH(QString, way);
    // A middle click pastes the selection, the other ways the ordinary clipboard. Only the one in
    // use is filled, so taking the text from the wrong one finds no link.
    const QString link = m_media.url(u"clip-3s.webm"_s).toString();
    (way == u"middle" ? m_harness->clipboard.selection : m_harness->clipboard.content) =
        tenMegabytesEndingWith(link);
    if (queueScreen) {
        m_harness->app.router()->push(Router::Route::Queue);
        m_harness->waitForScreens();
    }
    // The two screens expose their state under different property names, but both are read as a
    // LinkFieldState, so one set of checks serves both.
    auto *field = m_harness->screen()->property(queueScreen ? "queueState" : "home")
                      .value<LinkFieldState *>();
    QVERIFY(field);
    qsizetype longest = 0;
    // Context object for the connection. It is declared after longest and so destroyed before it,
    // which ends the connection before the captured variable is gone, on an early return too.
    const QObject probe;
    // Every change is measured, so a field that held the whole text for a moment and then trimmed
    // it would be caught as well.
    connect(field, &LinkFieldState::inputChanged, &probe,
            [&] { longest = std::max(longest, field->input().size()); });

    if (way == u"shortcut") {
        if (queueScreen)
            m_harness->click(m_harness->find(u"queuePaste"_s));
        else
            key(Qt::Key_V, Qt::ControlModifier);
    } else {
        auto *area = m_harness->find(u"linkField"_s);
        QVERIFY(area);
        if (way == u"keys") {
            key(Qt::Key_L, Qt::ControlModifier);
            QTRY_COMPARE(focused(), area);
            key(Qt::Key_V, Qt::ControlModifier);
        } else {
            // The click goes to a position in the window, so the field has to be scrolled into
            // sight to be hit.
            m_harness->scrollIntoView(area);
            const QPointF centre(area->width() / 2, area->height() / 2);
            QTest::mouseClick(m_harness->window(), Qt::MiddleButton, {},
                              area->mapToScene(centre).toPoint());
        }
        // The pasted text is longer than the field may hold, so it is filled to exactly the limit,
        // in the state as well as in the visible item, with the cursor at the end.
        QCOMPARE(field->input().size(), LinkFieldState::inputLimit);
        QCOMPARE(area->property("length").toInt(), int(LinkFieldState::inputLimit));
        QCOMPARE(area->property("cursorPosition").toInt(), int(LinkFieldState::inputLimit));
        // Pasting into a field only fills it; the link is queued by Return or the Play button.
        QVERIFY(m_harness->state.queueProvider().value().items.isEmpty());
        if (queueScreen)
            key(Qt::Key_Return);
        else
            m_harness->click(m_harness->find(u"playButton"_s));
    }
    // The link stands near the end of the ten mebibytes, yet it must be the one item queued.
    QTRY_COMPARE(m_harness->state.queueProvider().value().items, QStringList{link});
    QVERIFY(longest <= LinkFieldState::inputLimit);
    // Opening the player is expected from the home screen only.
    if (!queueScreen)
        QTRY_COMPARE(stack().last(), Router::Route::Player);
}

void TestKeyboard::playerKeys()
{
    playClips();
    // The keys 7 and End depend on the duration: 7 seeks to 70% of 60 seconds, which is 42, and
    // End to 60. Sent before the duration is known, they could not give these numbers.
    QTRY_COMPARE_WITH_TIMEOUT(m_harness->screen()->property("player").value<PlayerState *>()->duration(),
                              60.0, 10000);
    // K and Space are the same toggle: the first pauses the playing clip, the second plays it
    // again.
    key(Qt::Key_K);
    key(Qt::Key_Space);
    key(Qt::Key_Left);
    key(Qt::Key_Right);
    key(Qt::Key_J);
    key(Qt::Key_L);
    key(Qt::Key_7);
    key(Qt::Key_Home);
    key(Qt::Key_End);
    // Two steps up give 1.25 and 1.5, one step down gives 1.25 again, which is also the speed that
    // must be left in speedProvider().
    key(Qt::Key_Greater, Qt::ShiftModifier);
    key(Qt::Key_Greater, Qt::ShiftModifier);
    key(Qt::Key_Less, Qt::ShiftModifier);
    key(Qt::Key_M);
    // The whole list is compared, so a key that sends a command twice, or sends none, fails here
    // too.
    QCOMPARE(m_handle.commands,
             QStringList({u"pause"_s, u"play"_s, u"seekBy -5"_s, u"seekBy 5"_s, u"seekBy -10"_s,
                          u"seekBy 10"_s, u"seekTo 42"_s, u"seekTo 0"_s, u"seekTo 60"_s,
                          u"setRate 1.25"_s, u"setRate 1.5"_s, u"setRate 1.25"_s,
                          u"toggleMute"_s}));
    QCOMPARE(m_harness->state.speedProvider().value(), 1.25);
    // Comes after the comparison because its effect is checked in the queue: the index moves to 1,
    // the second clip.
    key(Qt::Key_N);
    QCOMPARE(m_harness->state.queueProvider().value().index, 1);
}

void TestKeyboard::spaceLeavesAFocusedButtonItsOwn()
{
    playClips();
    QQuickItem *queueButton = m_harness->find(u"queueButton"_s);
    // With the focus on a button, Space presses that button and opens the queue. The empty command
    // list shows that the play/pause shortcut did not fire as well.
    queueButton->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    QTRY_COMPARE(stack().last(), Router::Route::Queue);
    QVERIFY(m_handle.commands.isEmpty());
}

void TestKeyboard::navigationKeys_data()
{
    // These routes go on top of Home, while the "after" column holds the whole stack, Home
    // included.
    QTest::addColumn<QList<Router::Route>>("before");  // pushed over home
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<Router::Route>>("after");

    using R = Router::Route;
    QTest::newRow("Ctrl+H") << QList<R>{} << int(Qt::Key_H) << int(Qt::ControlModifier)
                            << QList{R::Home, R::History};
    QTest::newRow("Ctrl+,") << QList<R>{} << int(Qt::Key_Comma) << int(Qt::ControlModifier)
                            << QList{R::Home, R::Settings};
    // The stack is Home, History, Settings before the key, and only the top one goes.
    QTest::newRow("Esc goes back") << QList{R::History, R::Settings} << int(Qt::Key_Escape)
                                   << int(Qt::NoModifier) << QList{R::Home, R::History};
    QTest::newRow("Alt+Left goes back") << QList{R::Queue} << int(Qt::Key_Left)
                                        << int(Qt::AltModifier) << QList{R::Home};
    QTest::newRow("Esc on home stays") << QList<R>{} << int(Qt::Key_Escape)
                                       << int(Qt::NoModifier) << QList{R::Home};
}

void TestKeyboard::navigationKeys()
{
    QFETCH(QList<Router::Route>, before);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<Router::Route>, after);
    for (const Router::Route route : before)
        m_harness->app.router()->push(route);
    m_harness->waitForScreens();
    // Qualified because the fetched variable named key hides the method.
    TestKeyboard::key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(stack(), after);
}

void TestKeyboard::ctrlLFocusesTheLinkField()
{
    // Settings is left for Home, whose link field takes the focus. The queue screen further down
    // has a link field of its own, so there the stack must stay as it is.
    m_harness->app.router()->push(Router::Route::Settings);
    m_harness->waitForScreens();
    key(Qt::Key_L, Qt::ControlModifier);
    QTRY_COMPARE(stack(), QList{Router::Route::Home});
    QTRY_COMPARE(focused() ? focused()->objectName() : QString(), u"linkField"_s);

    m_harness->app.router()->push(Router::Route::Queue);
    m_harness->waitForScreens();
    key(Qt::Key_L, Qt::ControlModifier);
    // The link fields of both screens have the same object name, so the focused item is compared
    // with the one found inside queueField.
    QTRY_VERIFY(focused() && focused()->parentItem()
                && AppHarness::findItem(m_harness->find(u"queueField"_s), u"linkField"_s) == focused());
    QCOMPARE(stack(), QList({Router::Route::Home, Router::Route::Queue}));
}

void TestKeyboard::ctrlQCloses()
{
    key(Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!m_harness->window()->isVisible());
}

// The window asks whether a shortcut applies by its action, whatever the list's order.
void TestKeyboard::whatAppliesIsFoundByAction()
{
    // Puts the window in a state where playback shortcuts apply, so that the map is not false
    // throughout.
    playClips();
    Shortcuts &shortcuts = *m_harness->app.shortcuts();
    const QVariantMap available = shortcuts.available();
    const QVariantList list = shortcuts.list();
    // A key absent from the map reads as false below and could pass for a shortcut that does not
    // apply; equal sizes help to rule that out.
    QCOMPARE(available.size(), list.size());
    for (const QVariant &entry : list) {
        // The map is keyed by the action's number written as text, not by the position in the
        // list.
        const auto action = Shortcuts::Action(entry.toMap().value(u"action"_s).toInt());
        QCOMPARE(available.value(QString::number(action)).toBool(), shortcuts.isAvailable(action));
    }
    QVERIFY(available.value(QString::number(Shortcuts::PlayPause)).toBool());
}

void TestKeyboard::theShortcutsSheet()
{
    auto *sheet = m_harness->window()->findChild<QObject *>(u"shortcutsSheet"_s);
    QVERIFY(sheet);
    key(Qt::Key_F1);
    QTRY_VERIFY(sheet->property("opened").toBool());
    // Every shortcut is listed with its keys and what it does.
    const QVariantList list = m_harness->app.shortcuts()->list();
    // Counted against the enum, so an action added there without an entry in the list fails here.
    QCOMPARE(list.size(), QMetaEnum::fromType<Shortcuts::Action>().keyCount());
    for (const QVariant &entry : list) {
        const QVariantMap shortcut = entry.toMap();
        QVERIFY(!shortcut.value(u"keys"_s).toString().isEmpty());
        QVERIFY(!shortcut.value(u"label"_s).toString().isEmpty());
    }
    m_harness->screenshot(u"shortcuts-en.png"_s);
    key(Qt::Key_Escape);
    QTRY_VERIFY(!sheet->property("opened").toBool());
    QCOMPARE(stack(), QList{Router::Route::Home});  // Esc closed the sheet, nothing else

    // And from the settings.
    m_harness->app.router()->push(Router::Route::Settings);
    m_harness->click(m_harness->find(u"showShortcuts"_s));
    QTRY_VERIFY(sheet->property("opened").toBool());
}

// Tab reaches the controls from the top of the screen down, each showing that it has the
// keyboard.
void TestKeyboard::tabGoesThroughTheControlsInReadingOrder()
{
    const QStringList expected{u"backLink"_s, u"linkField"_s, u"queuePaste"_s, u"queueAdd"_s,
                               u"clearButton"_s, u"playQueueButton"_s};
    // One item, so that there is something for the clear and play buttons to act on.
    m_harness->state.queueProvider().start({m_media.url(u"clip-3s.webm"_s).toString()});
    m_harness->app.router()->push(Router::Route::Queue);
    m_harness->waitForScreens();
    QStringList reached;
    // Twenty presses are allowed to reach the six expected controls, since other controls may take
    // the focus in between.
    for (int n = 0; n < 20 && reached.size() < 30; ++n) {
        key(Qt::Key_Tab);
        QQuickItem *item = focused();
        // The named control that holds the focus, or holds the item that does.
        while (item && item->objectName().isEmpty())
            item = item->parentItem();
        // Only the first visit counts, so the recorded order is not disturbed when the focus comes
        // round again.
        if (item && !reached.contains(item->objectName()))
            reached.append(item->objectName());
    }
    // Each search starts just after the previous find. With backLink at 0 and linkField at 2, the
    // next search begins at 3, so extra controls are tolerated but a wrong order is not.
    qsizetype from = 0;
    for (const QString &name : expected) {
        const qsizetype at = reached.indexOf(name, from);
        QVERIFY2(at >= 0, qPrintable(name + u" not reached in order: "_s + reached.join(u", ")));
        from = at + 1;
    }

    // A focused button of ours shows its ring.
    auto *play = m_harness->find(u"playQueueButton"_s);
    // The focus reason matters: Qt Quick Controls set visualFocus for focus gained by the
    // keyboard, such as with Tab, and not for a mouse click.
    play->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(play->property("visualFocus").toBool());
    QQuickItem *ring = nullptr;
    // The ring is taken to be the last child of the button's background, so another item added
    // after it there would be checked in its place.
    for (QQuickItem *child : play->property("background").value<QQuickItem *>()->childItems())
        ring = child;
    QVERIFY(ring && ring->isVisible());
}

// Every button has a name that assistive technologies read out, in the app's language: those
// that show only an icon, and those that show their words in labels of their own.
void TestKeyboard::everyButtonHasAName()
{
    // Fills the queue, the player and, with the next call, the recent links, so that buttons
    // belonging to single entries exist and are checked as well.
    m_harness->state.queueProvider().start(
        {m_media.url(u"clip-60s.webm"_s).toString(), m_media.url(u"clip-3s.webm"_s).toString()});
    m_harness->state.recentProvider().add(m_media.url(u"clip-3s.webm"_s).toString());
    // Visits the five screens and returns a line for each visible button, either its object name
    // and spoken name or "(unnamed)" and its object name. It is called once per language.
    const auto names = [this] {
        QStringList found;
        for (Router::Route route : {Router::Route::Home, Router::Route::Queue, Router::Route::Player,
                                    Router::Route::History, Router::Route::Settings}) {
            m_harness->app.router()->go(route);
            m_harness->waitForScreens();
            // The page's own items inside the web view are the page's business (and the web
            // engine builds them without run-time type information, which UBSan cannot check).
            QList<QQuickItem *> items{m_harness->screen()};
            // The list grows while it is walked, so it is indexed and its size read again each
            // time; iterators would not survive the appending.
            for (qsizetype n = 0; n < items.size(); ++n) {
                if (!items[n]->inherits("QQuickWebEngineView"))
                    items += items[n]->childItems();
            }
            for (QQuickItem *item : std::as_const(items)) {
                // Hidden buttons are passed over, as they are not offered to the user in that
                // state.
                if (!item->inherits("QQuickAbstractButton") || !item->isVisible())
                    continue;
                // A button's own text is its name unless it is given another.
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
                QString name = accessible ? accessible->text(QAccessible::Name) : QString();
                if (name.isEmpty())
                    name = item->property("text").toString();
                // The "(unnamed)" mark is what the checks search for, and the object name behind
                // it tells which button to look at.
                found.append(name.isEmpty() ? u"(unnamed) "_s + item->objectName()
                                            : item->objectName() + u": "_s + name);
            }
        }
        return found;
    };
    const QStringList english = names();
    // The whole list is the failure message, so one run shows all the unnamed buttons.
    QVERIFY2(!english.join(u'\n').contains(u"(unnamed)"), qPrintable(english.join(u'\n')));
    QVERIFY2(english.contains(u"historyButton: History"_s), qPrintable(english.join(u'\n')));
    QVERIFY2(english.contains(u"fullScreenButton: Full screen"_s), qPrintable(english.join(u'\n')));

    // The language changes while the application runs, so the second round also shows that the
    // names follow it without a restart.
    m_harness->state.langProvider().set(u"fr"_s);
    const QStringList french = names();
    QVERIFY2(!french.join(u'\n').contains(u"(unnamed)"), qPrintable(french.join(u'\n')));
    QVERIFY2(french.contains(u"historyButton: Historique"_s), qPrintable(french.join(u'\n')));
    QVERIFY2(french.contains(u"removeButton: Retirer"_s), qPrintable(french.join(u'\n')));
}

int main(int argc, char *argv[])
{
    // Qt requires WebEngine to be initialized before the application object is created, so main()
    // is written out here instead of using a QTest macro.
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    // Created after the application and destroyed before it, so the servers it holds never exist
    // without one.
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"
