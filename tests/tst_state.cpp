/*
 * Exercises the app's remembered state by building a StateContainer over a preference store,
 * changing values through its notifiers, and comparing what the notifiers and the store then hold.
 * Within a test, each open() on the shared ScratchStore stands for another start of the app on the
 * same file. Restart tests keep the first store and container in an inner block, so both are gone
 * before the second pair is opened. The container is built from a reference to the store, so the
 * store is declared first and outlives it.
 */
#include "platform/preference_store.h"
#include "state/state.h"
#include "state/translations.h"
#include "support/scratch_store.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestState : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Qt Test pairs a slot with its rows by name alone, so a test and its _data slot have to be
    // renamed together.
    void languageWithoutStoredChoice_data();
    void languageWithoutStoredChoice();
    void storedLanguageWins_data();
    void storedLanguageWins();
    void languageChoiceSurvivesRestart();
    void textsFollowLanguage();
    void historyAddMovesToFront();
    void historyKeepsTwelve();
    void historyClearRemovesKey();
    void placesFollowTheHistory();
    void placesSurviveRestartAndIgnoreWhatTheAppNeverWrote();
    void placesReachTheDiskAtMostEveryFiveSeconds();
    void speedTakesYouTubesSteps_data();
    void speedTakesYouTubesSteps();
    void speedSurvivesRestart();
    void weeklySwitch();
    void playingStartsFalse();
    void cellsAreMadeOnce();

private:
    // A store over the test's file, as a fresh start of the app would open it.
    std::unique_ptr<ScratchStore> m_store;
};

// Runs before each test function and again before each data row, so no row sees what another one
// stored. If the check here fails, Qt Test does not run the test function itself.
void TestState::init()
{
    m_store = std::make_unique<ScratchStore>();
    QVERIFY(m_store->valid());
}

void TestState::languageWithoutStoredChoice_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("lang");
    QTest::newRow("English, US") << u"en_US"_s << u"en"_s;
    QTest::newRow("English, UK") << u"en_GB"_s << u"en"_s;
    QTest::newRow("French") << u"fr_FR"_s << u"fr"_s;
    QTest::newRow("German") << u"de_DE"_s << u"de"_s;
    QTest::newRow("German, Austria") << u"de_AT"_s << u"de"_s;
    // Spanish and Japanese systems start in French, while the C locale below starts in English.
    QTest::newRow("Spanish") << u"es_ES"_s << u"fr"_s;
    QTest::newRow("Japanese") << u"ja_JP"_s << u"fr"_s;
    QTest::newRow("Hebrew, legacy code") << u"iw_IL"_s << u"fr"_s;
    QTest::newRow("POSIX") << u"C"_s << u"en"_s;
}

void TestState::languageWithoutStoredChoice()
{
    QFETCH(QString, locale);
    QFETCH(QString, lang);
    auto store = m_store->open();
    // The locale is passed in, so the result does not depend on the machine that runs the test.
    StateContainer state(*store, QLocale(locale));
    QCOMPARE(state.langProvider().value(), lang);
    QCOMPARE(store->string(PrefKey::lang), std::nullopt); // deciding stores nothing
}

void TestState::storedLanguageWins_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("en on a French system") << u"en"_s;
    QTest::newRow("German on a French system") << u"de"_s;
    // A stored code is given back unchanged: "es" stays "es" here, although a Spanish system
    // without a stored choice gets "fr".
    QTest::newRow("a code without texts of its own") << u"es"_s;
}

void TestState::storedLanguageWins()
{
    QFETCH(QString, stored);
    auto store = m_store->open();
    store->setString(PrefKey::lang, stored);
    StateContainer state(*store, QLocale(u"fr_FR"_s));
    QCOMPARE(state.langProvider().value(), stored);
}

void TestState::languageChoiceSurvivesRestart()
{
    {
        auto store = m_store->open();
        StateContainer state(*store, QLocale(u"fr_FR"_s));
        QCOMPARE(state.langProvider().value(), u"fr"_s);
        QSignalSpy changed(&state.langProvider(), &LangNotifier::changed);
        state.langProvider().set(u"en"_s);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.langProvider().value(), u"en"_s);
    }
    // Same French system as before, which would give "fr" by itself; "en" can only come from the
    // file.
    auto store = m_store->open();
    StateContainer state(*store, QLocale(u"fr_FR"_s));
    QCOMPARE(state.langProvider().value(), u"en"_s);
}

void TestState::textsFollowLanguage()
{
    auto store = m_store->open();
    StateContainer state(*store, QLocale(u"fr_FR"_s));
    // Fetched before the first lookup, because qtTrId asks the translators installed in the
    // application and knows nothing of this container.
    Translations &texts = state.tProvider();
    QCOMPARE(qtTrId("queueEnd"), u"Fin de la file."_s);

    QSignalSpy changed(&texts, &Translations::changed);
    state.langProvider().set(u"en"_s);
    // One language change gives one signal, and by then lookups already answer in the new
    // language.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(qtTrId("queueEnd"), u"End of the queue."_s);
}

void TestState::historyAddMovesToFront()
{
    auto store = m_store->open();
    // The double "a" is put in the store directly, and reading keeps it; only add() removes
    // doubles, and only of the link being added.
    store->setStringList(PrefKey::recent, {u"a"_s, u"b"_s, u"a"_s, u"c"_s});
    StateContainer state(*store);
    RecentNotifier &recent = state.recentProvider();
    QCOMPARE(recent.value(), QStringList({u"a"_s, u"b"_s, u"a"_s, u"c"_s}));

    // Watches the model during both adds and fails the test if its row signals and its contents
    // disagree.
    QAbstractItemModelTester tester(&recent, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(&recent, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&recent, &RecentNotifier::changed);
    recent.add(u"a"_s);
    // The later "a" goes; the first stays first.
    QCOMPARE(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first row removed. In a, b, a, c the second "a" is row 2,
    // and taking it out leaves a, b, c.
    QCOMPARE(removed.first().at(1).toInt(), 2);
    QCOMPARE(recent.value(), QStringList({u"a"_s, u"b"_s, u"c"_s}));
    recent.add(u"c/"_s); // a trailing character makes another link
    QCOMPARE(recent.value(), QStringList({u"c/"_s, u"a"_s, u"b"_s, u"c"_s}));
    // One signal for each add(), even the first, which left "a" where it was at the front.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(store->stringList(PrefKey::recent), recent.value());
}

void TestState::historyKeepsTwelve()
{
    QStringList stored; // newest first, more than the app ever stores
    for (int i = 1; i <= 20; ++i)
        stored.append(QString::number(i));
    auto store = m_store->open();
    store->setStringList(PrefKey::recent, stored);
    StateContainer state(*store);
    RecentNotifier &recent = state.recentProvider();
    // Reading cuts the twenty stored links to the newest twelve, "1" to "12".
    QCOMPARE(recent.value(), stored.first(12));
    recent.add(u"new"_s);
    QCOMPARE(recent.value().size(), 12);
    QCOMPARE(recent.value().first(), u"new"_s);
    // "new" takes the front and pushes "12" out, so "11" is now the oldest.
    QCOMPARE(recent.value().last(), u"11"_s);
    QCOMPARE(store->stringList(PrefKey::recent)->size(), 12);
}

void TestState::historyClearRemovesKey()
{
    {
        auto store = m_store->open();
        StateContainer state(*store);
        state.recentProvider().add(u"https://youtu.be/abcdefg"_s);
        state.recentProvider().clear();
        QCOMPARE(state.recentProvider().value(), QStringList());
        // Clearing removes the key instead of storing an empty list, so the store looks as if no
        // link was ever added.
        QCOMPARE(store->stringList(PrefKey::recent), std::nullopt);
    }
    auto store = m_store->open();
    StateContainer state(*store);
    QCOMPARE(state.recentProvider().value(), QStringList());
}

// Places are kept for links of the history only, and go with them.
void TestState::placesFollowTheHistory()
{
    auto store = m_store->open();
    StateContainer state(*store);
    RecentNotifier &recent = state.recentProvider();
    PositionsNotifier &positions = state.positionsProvider();
    // This link was never added to the history, so its place is dropped.
    positions.remember(u"https://never.watched/a.webm"_s, 60);
    QCOMPARE(positions.value(), (QHash<QString, double>()));

    for (int n = 0; n < RecentNotifier::capacity; ++n) {
        recent.add(u"https://cdn.example/%1.webm"_s.arg(n));
        // add() puts the link at the front, so first() is the one just added. Link n gets place 40
        // + n, which is why link 6 is expected at 46 below.
        positions.remember(recent.value().first(), 40 + n);
    }
    QCOMPARE(positions.value().size(), RecentNotifier::capacity);
    // Remembering nullopt forgets the place, while the link itself stays in the history.
    positions.remember(u"https://cdn.example/5.webm"_s, std::nullopt);
    QCOMPARE(positions.place(u"https://cdn.example/5.webm"_s), std::nullopt);
    QCOMPARE(positions.place(u"https://cdn.example/6.webm"_s), 46.0);

    // The oldest link leaves the history, and its place with it.
    recent.add(u"https://cdn.example/new.webm"_s);
    QCOMPARE(positions.place(u"https://cdn.example/0.webm"_s), std::nullopt);
    // Two fewer than capacity: link 5 had its place forgotten, link 0 left the history, and the
    // new link has no place yet.
    QCOMPARE(positions.value().size(), RecentNotifier::capacity - 2);
    positions.save();
    QCOMPARE(store->object(PrefKey::positions)->size(), RecentNotifier::capacity - 2);

    recent.clear();
    QCOMPARE(positions.value(), (QHash<QString, double>()));
    // Places are written with a delay, so save() comes before looking in the store. With no places
    // left, the key is removed.
    positions.save();
    QCOMPARE(store->object(PrefKey::positions), std::nullopt);
}

// A file of an older version has no places; values the app never writes are left out.
void TestState::placesSurviveRestartAndIgnoreWhatTheAppNeverWrote()
{
    const QString a = u"https://cdn.example/a.webm"_s;
    const QString b = u"https://youtu.be/dQw4w9WgXcQ"_s;
    {
        auto store = m_store->open();
        store->setStringList(PrefKey::recent, {a, b});
        StateContainer state(*store);
        QCOMPARE(state.positionsProvider().value(), (QHash<QString, double>()));
        // There is no save() here: leaving the block has to be enough for the place to reach the
        // file.
        state.positionsProvider().remember(a, 61.5);
    } // the app quits
    {
        auto store = m_store->open();
        StateContainer state(*store);
        QCOMPARE(state.positionsProvider().value(), (QHash<QString, double>{{a, 61.5}}));
        // Each entry is wrong in one way: a place stored as text, a negative place, and a link
        // outside the history. They are written after this container has read its places, so only
        // the next start meets them.
        store->setObject(PrefKey::positions, QJsonObject{
            {a, u"61"_s}, {b, -4}, {u"https://not.in.history/x.webm"_s, 90}});
    }
    auto store = m_store->open();
    StateContainer state(*store);
    QCOMPARE(state.positionsProvider().value(), (QHash<QString, double>()));
    QCOMPARE(state.recentProvider().value(), QStringList({a, b}));
}

// While a video plays its place changes every second; the file takes it at most every five,
// the latest place always in memory, and at once when saved.
void TestState::placesReachTheDiskAtMostEveryFiveSeconds()
{
    const QString link = u"https://cdn.example/a.webm"_s;
    auto store = m_store->open();
    store->setStringList(PrefKey::recent, {link});
    StateContainer state(*store);
    PositionsNotifier &positions = state.positionsProvider();
    // Opens the file anew on each call, so it sees what was written and not what `store` holds in
    // memory. Before the first write it gives an undefined value, which equals no number.
    const auto onDisk = [this, &link] {
        return m_store->open()->object(PrefKey::positions).value_or(QJsonObject()).value(link);
    };
    positions.remember(link, 40);
    QTRY_COMPARE(onDisk(), QJsonValue(40));
    positions.remember(link, 41);
    positions.remember(link, 42);
    QCOMPARE(positions.place(link), 42.0);
    // Place 40 was written moments ago, so 41 and 42 have to wait; 41 is replaced in memory and
    // need not reach the file.
    QCOMPARE(onDisk(), QJsonValue(40));
    // The default limit of these waits is five seconds, as long as the pause between writes, so
    // this one gets ten.
    QTRY_COMPARE_WITH_TIMEOUT(onDisk(), QJsonValue(42), 10000);
    positions.remember(link, 43);
    positions.save();
    QTRY_COMPARE(onDisk(), QJsonValue(43));
}

void TestState::speedTakesYouTubesSteps_data()
{
    QTest::addColumn<double>("asked");
    QTest::addColumn<double>("speed");
    QTest::newRow("a step") << 1.5 << 1.5;
    // 1.3 is 0.05 from 1.25 and 0.2 from 1.5, so the nearer step is taken.
    QTest::newRow("between steps") << 1.3 << 1.25;
    QTest::newRow("below the slowest") << 0.1 << 0.25;
    QTest::newRow("above the fastest") << 16.0 << 2.0;
}

void TestState::speedTakesYouTubesSteps()
{
    QFETCH(double, asked);
    QFETCH(double, speed);
    auto store = m_store->open();
    StateContainer state(*store);
    SpeedNotifier &notifier = state.speedProvider();
    QCOMPARE(notifier.value(), 1.0);
    notifier.set(asked);
    QCOMPARE(notifier.value(), speed);
    // NaN has no nearest step, so the speed set before it stays.
    notifier.set(std::nan(""));
    QCOMPARE(notifier.value(), speed);
}

// Faster and slower go step by step, and stop at either end; the choice survives a restart,
// while a stored speed the app never writes reads as the normal one.
void TestState::speedSurvivesRestart()
{
    {
        auto store = m_store->open();
        StateContainer state(*store);
        SpeedNotifier &speed = state.speedProvider();
        QSignalSpy changed(&speed, &SpeedNotifier::changed);
        speed.faster();
        speed.faster();
        QCOMPARE(speed.value(), 1.5);
        for (int n = 0; n < 10; ++n)
            speed.slower();
        QCOMPARE(speed.value(), 0.25);
        for (int n = 0; n < 10; ++n)
            speed.faster();
        QCOMPARE(speed.value(), 2.0);
        // Only real changes signal: 1 to 1.5 is two steps of 0.25, 1.5 down to 0.25 is five, and
        // 0.25 up to 2 is seven. The remaining calls of each ten find the speed already at its
        // end.
        QCOMPARE(changed.count(), 2 + 5 + 7);
        speed.set(1.5);
    }
    {
        auto store = m_store->open();
        StateContainer state(*store);
        QCOMPARE(state.speedProvider().value(), 1.5);
        // set(1.3) would choose 1.25, but a stored 1.3 is not rounded: the next start falls back
        // to 1.
        store->setNumber(PrefKey::speed, 1.3);
    }
    auto store = m_store->open();
    StateContainer state(*store);
    QCOMPARE(state.speedProvider().value(), 1.0);
}

void TestState::weeklySwitch()
{
    {
        auto store = m_store->open();
        StateContainer state(*store);
        QCOMPARE(state.weeklyProvider().value(), true);
        state.weeklyProvider().set(false);
        QCOMPARE(state.weeklyProvider().value(), false);
    }
    auto store = m_store->open();
    // Read from the store before a container exists, so the false can only come from the first
    // run.
    QCOMPARE(store->boolean(PrefKey::weeklyNudge), false);
    StateContainer state(*store);
    QCOMPARE(state.weeklyProvider().value(), false);
}

void TestState::playingStartsFalse()
{
    auto store = m_store->open();
    {
        StateContainer state(*store);
        state.playingProvider().set(true);
    }
    // Built over the same open store as the first container, so a stored "playing" would show
    // here.
    StateContainer state(*store);
    QCOMPARE(state.playingProvider().value(), false);
}

void TestState::cellsAreMadeOnce()
{
    auto store = m_store->open();
    StateContainer state(*store);
    // Addresses are compared, not values: callers that ask twice must share one object, or a
    // change made through one would be missed by the other.
    QCOMPARE(&state.queueProvider(), &state.queueProvider());
    QCOMPARE(&state.tProvider(), &state.tProvider());
    QCOMPARE(&state.prefsProvider(), store.get());
}

// The timed waits need an event loop and the translators an application object, but nothing here
// needs a window.
QTEST_GUILESS_MAIN(TestState)
#include "tst_state.moc"
