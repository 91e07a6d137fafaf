#include "platform/preference_store.h"
#include "state/state.h"
#include "state/string_table.h"
#include "support/scratch_store.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestState : public QObject {
    Q_OBJECT

private slots:
    void init();
    void languageWithoutStoredChoice_data();
    void languageWithoutStoredChoice();
    void storedLanguageWins_data();
    void storedLanguageWins();
    void languageChoiceSurvivesRestart();
    void translateFollowsLanguage();
    void historyAddMovesToFront();
    void historyKeepsTwelve();
    void historyClearRemovesKey();
    void weeklySwitch();
    void playingStartsFalse();
    void cellsAreMadeOnce();

private:
    // A store over the test's file, as a fresh start of the app would open it.
    std::unique_ptr<ScratchStore> m_store;
};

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
    QTest::newRow("German") << u"de_DE"_s << u"fr"_s;
    QTest::newRow("Japanese") << u"ja_JP"_s << u"fr"_s;
    QTest::newRow("Hebrew, legacy code") << u"iw_IL"_s << u"fr"_s;
    QTest::newRow("POSIX") << u"C"_s << u"en"_s;
}

void TestState::languageWithoutStoredChoice()
{
    QFETCH(QString, locale);
    QFETCH(QString, lang);
    auto store = m_store->open();
    StateContainer state(*store, QLocale(locale));
    QCOMPARE(state.langProvider().value(), lang);
    QCOMPARE(store->string(PrefKey::lang), std::nullopt); // deciding stores nothing
}

void TestState::storedLanguageWins_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("en on a French system") << u"en"_s;
    QTest::newRow("a code the app never writes") << u"de"_s;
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
    auto store = m_store->open();
    StateContainer state(*store, QLocale(u"fr_FR"_s));
    QCOMPARE(state.langProvider().value(), u"en"_s);
}

void TestState::translateFollowsLanguage()
{
    auto store = m_store->open();
    StateContainer state(*store, QLocale(u"fr_FR"_s));
    Translator &t = state.tProvider();
    const Translate french = t.value();
    QCOMPARE(t.t(u"queueEnd"_s), u"Fin de la file."_s);

    QSignalSpy changed(&t, &Translator::changed);
    state.langProvider().set(u"en"_s);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(t.t(u"queueEnd"_s), u"End of the queue."_s);
    QCOMPARE(t.lang(), u"en"_s);
    // A function handed out earlier keeps its language.
    QCOMPARE(french(u"queueEnd"_s), u"Fin de la file."_s);
}

void TestState::historyAddMovesToFront()
{
    auto store = m_store->open();
    store->setStringList(PrefKey::recent, {u"a"_s, u"b"_s, u"a"_s, u"c"_s});
    StateContainer state(*store);
    RecentNotifier &recent = state.recentProvider();
    QCOMPARE(recent.value(), QStringList({u"a"_s, u"b"_s, u"a"_s, u"c"_s}));

    QSignalSpy changed(&recent, &RecentNotifier::changed);
    recent.add(u"a"_s);
    QCOMPARE(recent.value(), QStringList({u"a"_s, u"b"_s, u"c"_s}));
    recent.add(u"c/"_s); // a trailing character makes another link
    QCOMPARE(recent.value(), QStringList({u"c/"_s, u"a"_s, u"b"_s, u"c"_s}));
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
    QCOMPARE(recent.value(), stored.first(12));
    recent.add(u"new"_s);
    QCOMPARE(recent.value().size(), 12);
    QCOMPARE(recent.value().first(), u"new"_s);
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
        QCOMPARE(store->stringList(PrefKey::recent), std::nullopt);
    }
    auto store = m_store->open();
    StateContainer state(*store);
    QCOMPARE(state.recentProvider().value(), QStringList());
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
    StateContainer state(*store);
    QCOMPARE(state.playingProvider().value(), false);
}

void TestState::cellsAreMadeOnce()
{
    auto store = m_store->open();
    StateContainer state(*store);
    QCOMPARE(&state.queueProvider(), &state.queueProvider());
    QCOMPARE(&state.tProvider(), &state.tProvider());
    QCOMPARE(&state.prefsProvider(), store.get());
}

QTEST_GUILESS_MAIN(TestState)
#include "tst_state.moc"
