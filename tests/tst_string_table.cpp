#include "state/string_table.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The translate function's fallbacks. The texts themselves are checked where they show, on
// the screens.
class TestStringTable : public QObject {
    Q_OBJECT

private slots:
    void bothLanguagesHaveEveryKey();
    void languageWithoutTableShowsEnglish();
    void missingKeyShowsTheKey();
};

void TestStringTable::bothLanguagesHaveEveryKey()
{
    const QStringList keys = stringKeys();
    QVERIFY(!keys.isEmpty());
    for (const QString &key : keys) {
        QVERIFY2(!Translate(u"en"_s)(key).isEmpty(), qPrintable(key));
        // A key missing from both languages would read as itself.
        QVERIFY2(Translate(u"fr"_s)(key) != key, qPrintable(key));
    }
}

void TestStringTable::languageWithoutTableShowsEnglish()
{
    for (const QString &key : stringKeys())
        QCOMPARE(Translate(u"de"_s)(key), Translate(u"en"_s)(key));
    QCOMPARE(Translate()(u"queueEnd"_s), Translate(u"en"_s)(u"queueEnd"_s));
}

void TestStringTable::missingKeyShowsTheKey()
{
    QCOMPARE(Translate(u"fr"_s)(u"noSuchKey"_s), u"noSuchKey"_s);
    QCOMPARE(Translate(u"de"_s)(u"noSuchKey"_s), u"noSuchKey"_s);
}

QTEST_APPLESS_MAIN(TestStringTable)
#include "tst_string_table.moc"
