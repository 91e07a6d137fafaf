#include "string_table.h"

#include <QTest>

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
    QTest::newRow("fr") << u"fr"_qs << u"queueEnd"_qs << u"Fin de la file."_qs;
    QTest::newRow("en") << u"en"_qs << u"queueEnd"_qs << u"End of the queue."_qs;
    QTest::newRow("missing language") << u"de"_qs << u"queueEnd"_qs << u"End of the queue."_qs;
    QTest::newRow("missing key") << u"fr"_qs << u"noSuchKey"_qs << u"noSuchKey"_qs;
    QTest::newRow("placeholder left for the caller")
        << u"en"_qs << u"pausedBodyQueue"_qs
        << u"Tap to resume. {n} video(s) waiting in your queue."_qs;
    QTest::newRow("quotes inside") << u"en"_qs << u"historyHint"_qs
                                   << u"The last 10 videos you watched. Tap \"Add\" to put one "
                                      "back in your queue."_qs;
    QTest::newRow("French guillemets")
        << u"fr"_qs << u"historyHint"_qs
        << u"Les 10 dernières vidéos regardées. Touchez « Ajouter » pour les remettre dans la "
           "file."_qs;
    QTest::newRow("arrow") << u"fr"_qs << u"clipEmpty"_qs
                           << u"Rien à coller : copiez d'abord un lien (Partager → Copier le "
                              "lien)."_qs;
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
        QCOMPARE(Translate(u"de"_qs)(key), Translate(u"en"_qs)(key));
        QVERIFY2(Translate(u"fr"_qs)(key) != key, qPrintable(key));
    }
}

QTEST_APPLESS_MAIN(TestStringTable)
#include "tst_string_table.moc"
