#include "state/string_table.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestStringTable : public QObject {
    Q_OBJECT

private slots:
    void translates_data();
    void translates();
    void languageWithoutTableShowsEnglish();
};

void TestStringTable::translates_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("fr") << u"fr"_s << u"queueEnd"_s << u"Fin de la file."_s;
    QTest::newRow("en") << u"en"_s << u"queueEnd"_s << u"End of the queue."_s;
    QTest::newRow("missing language") << u"de"_s << u"queueEnd"_s << u"End of the queue."_s;
    QTest::newRow("missing key") << u"fr"_s << u"noSuchKey"_s << u"noSuchKey"_s;
    QTest::newRow("placeholder left for the caller")
        << u"en"_s << u"pausedBodyQueue"_s
        << u"Tap to resume. {n} video(s) waiting in your queue."_s;
    QTest::newRow("quotes inside") << u"en"_s << u"historyHint"_s
                                   << u"The last 10 videos you watched. Tap \"Add\" to put one "
                                      "back in your queue."_s;
    QTest::newRow("French guillemets")
        << u"fr"_s << u"historyHint"_s
        << u"Les 10 dernières vidéos regardées. Touchez « Ajouter » pour les remettre dans la "
           "file."_s;
    QTest::newRow("arrow") << u"fr"_s << u"clipEmpty"_s
                           << u"Rien à coller : copiez d'abord un lien (Partager → Copier le "
                              "lien)."_s;
}

void TestStringTable::translates()
{
    QFETCH(QString, lang);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(Translate(lang)(key), text);
}

void TestStringTable::languageWithoutTableShowsEnglish()
{
    const QStringList keys = stringKeys();
    QCOMPARE(keys.size(), 80);
    for (const QString &key : keys) {
        QCOMPARE(Translate(u"de"_s)(key), Translate(u"en"_s)(key));
        QVERIFY2(Translate(u"fr"_s)(key) != key, qPrintable(key));
    }
}

QTEST_APPLESS_MAIN(TestStringTable)
#include "tst_string_table.moc"
