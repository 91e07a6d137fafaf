/*
 * Switches the app's language and compares what is then read, both texts looked up by id through
 * qtTrId and labels taken from the queue's rows. The language is set through langProvider(), while
 * the lookups go to the translators installed in the application, so the tests that call qtTrId
 * first ask the container for tProvider(). The FreshState behind each test is made in init() and
 * destroyed in cleanup().
 */
#include "state/queue.h"
#include "state/state.h"
#include "state/translations.h"
#include "support/fresh_state.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The catalogues as the app reads them: every number in a text takes its language's plural
// form, a language without a catalogue of its own reads in English, and the rows' labels follow
// the language. Whether a catalogue is
// complete and up to date with the sources is the catalogues test's.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fresh = std::make_unique<FreshState>(); }
    // Runs after each data row, even one that failed, so a language chosen by one row is not
    // carried into the next.
    void cleanup() { m_fresh.reset(); }

    void pluralForms_data();
    void pluralForms();
    void languageWithoutCatalogueReadsEnglish();
    void videoFileRowsSayVideoInTheLanguageShown_data();
    void videoFileRowsSayVideoInTheLanguageShown();

private:
    std::unique_ptr<FreshState> m_fresh;
};

void TestTranslations::pluralForms_data()
{
    QTest::addColumn<QString>("lang");
    // Kept as bytes because qtTrId takes the id as a plain C string.
    QTest::addColumn<QByteArray>("id");
    // The count does two jobs: it selects the plural form and it is the number shown in the text.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");

    QTest::newRow("en paused, 1 waiting") << u"en"_s << "pausedBodyQueue"_ba << 1
        << u"Click to resume. 1 video waiting in your queue."_s;
    QTest::newRow("en paused, 2 waiting") << u"en"_s << "pausedBodyQueue"_ba << 2
        << u"Click to resume. 2 videos waiting in your queue."_s;
    QTest::newRow("en queue, 1 left") << u"en"_s << "queueLeft"_ba << 1 << u"Play queue (1 left)"_s;
    QTest::newRow("en queue, 3 left") << u"en"_s << "queueLeft"_ba << 3 << u"Play queue (3 left)"_s;
    // The wording here does not depend on the count, so one row is enough; the paused text above
    // needs one for "video" and one for "videos".
    QTest::newRow("en next, 1") << u"en"_s << "nextCount"_ba << 1 << u"Next (1)"_s;
    QTest::newRow("en countdown, 1 s") << u"en"_s << "nextIn"_ba << 1 << u"Next video in 1 s"_s;
    QTest::newRow("en countdown, 5 s") << u"en"_s << "nextIn"_ba << 5 << u"Next video in 5 s"_s;

    QTest::newRow("fr paused, 1 waiting") << u"fr"_s << "pausedBodyQueue"_ba << 1
        << u"Cliquez pour reprendre. 1 vidéo en attente dans la file."_s;
    QTest::newRow("fr paused, 2 waiting") << u"fr"_s << "pausedBodyQueue"_ba << 2
        << u"Cliquez pour reprendre. 2 vidéos en attente dans la file."_s;
    QTest::newRow("fr queue, 1 left") << u"fr"_s << "queueLeft"_ba << 1
        << u"File de lecture (1 restant)"_s;
    QTest::newRow("fr queue, 3 left") << u"fr"_s << "queueLeft"_ba << 3
        << u"File de lecture (3 restants)"_s;
    QTest::newRow("fr next, 2") << u"fr"_s << "nextCount"_ba << 2 << u"Suivant (2)"_s;
    QTest::newRow("fr countdown, 5 s") << u"fr"_s << "nextIn"_ba << 5
        << u"Vidéo suivante dans 5 s"_s;

    // In German the verb changes along with the noun: "1 Video wartet", but "2 Videos warten".
    QTest::newRow("de paused, 1 waiting") << u"de"_s << "pausedBodyQueue"_ba << 1
        << u"Zum Fortsetzen klicken. 1 Video wartet in Ihrer Warteschlange."_s;
    QTest::newRow("de paused, 2 waiting") << u"de"_s << "pausedBodyQueue"_ba << 2
        << u"Zum Fortsetzen klicken. 2 Videos warten in Ihrer Warteschlange."_s;
    QTest::newRow("de queue, 1 left") << u"de"_s << "queueLeft"_ba << 1
        << u"Warteschlange (noch 1)"_s;
    // "noch" fits any count, so this text differs from the row above only in its number.
    QTest::newRow("de queue, 3 left") << u"de"_s << "queueLeft"_ba << 3
        << u"Warteschlange (noch 3)"_s;
    QTest::newRow("de next, 2") << u"de"_s << "nextCount"_ba << 2 << u"Nächstes (2)"_s;
    QTest::newRow("de countdown, 1 s") << u"de"_s << "nextIn"_ba << 1
        << u"Nächstes Video in 1 s"_s;
}

void TestTranslations::pluralForms()
{
    QFETCH(QString, lang);
    QFETCH(QByteArray, id);
    QFETCH(int, n);
    QFETCH(QString, text);
    // Called for its effect, with the result unused: the translations have to exist before the
    // language is set and the text looked up.
    m_fresh->state.tProvider();
    m_fresh->state.langProvider().set(lang);
    QCOMPARE(qtTrId(id.constData(), n), text);
}

void TestTranslations::languageWithoutCatalogueReadsEnglish()
{
    m_fresh->state.tProvider();
    m_fresh->state.langProvider().set(u"es"_s);
    QCOMPARE(qtTrId("queueEnd"), u"End of the queue."_s);
    // The fallback covers counted texts too, with the number filled in as usual.
    QCOMPARE(qtTrId("nextIn", 3), u"Next video in 3 s"_s);
}

void TestTranslations::videoFileRowsSayVideoInTheLanguageShown_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("label");
    QTest::newRow("en") << u"en"_s << u"Video"_s;
    QTest::newRow("fr") << u"fr"_s << u"Vidéo"_s;
    QTest::newRow("de") << u"de"_s << u"Video"_s;
}

// A row's label is told again when the language changes, byline and all.
void TestTranslations::videoFileRowsSayVideoInTheLanguageShown()
{
    QFETCH(QString, lang);
    QFETCH(QString, label);
    QueueNotifier &queue = m_fresh->state.queueProvider();
    // Row 0 is a plain video file, whose label is translated; row 1 is a YouTube link, whose label
    // is a name.
    queue.start({u"https://cdn.example/a.mp4"_s, u"https://youtu.be/dQw4w9WgXcQ"_s});
    // Moves to another language first, so that setting `lang` below is a real change whatever the
    // state started with: "fr" comes from English, "en" and "de" from French.
    m_fresh->state.langProvider().set(u"fr"_s == lang ? u"en"_s : u"fr"_s);
    // Created after that first switch, so it counts only the change to the language under test.
    QSignalSpy relabelled(&queue, &QAbstractItemModel::dataChanged);
    m_fresh->state.langProvider().set(lang);
    QCOMPARE(relabelled.count(), 1);
    // Argument 2 of dataChanged lists the roles that changed. A view may refresh only those, so a
    // role left out could keep showing the old language.
    const auto roles = relabelled.first().at(2).value<QList<int>>();
    QVERIFY(roles.contains(LinkListModel::PlatformLabelRole));
    QVERIFY(roles.contains(LinkListModel::BylineRole));
    // English and German both say "Video", but those rows come from French, so a label left behind
    // would read "Vidéo" and fail.
    QCOMPARE(queue.data(queue.index(0), LinkListModel::PlatformLabelRole).toString(), label);
    QCOMPARE(queue.data(queue.index(0), LinkListModel::BylineRole).toString(), label);
    QCOMPARE(queue.data(queue.index(1), LinkListModel::PlatformLabelRole).toString(), u"YouTube"_s);
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
