#include "state/string_table.h"

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks over the QML views as the app ships them (the module's resources): every colour comes
// from the theme, and every text a view reads from the string table is there (a mistyped key
// would show a blank label).
class TestQmlSources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noColourLiterals();
    void everyTextKeyExists();

private:
    QHash<QString, QStringList> m_views;  // path -> lines
};

void TestQmlSources::initTestCase()
{
    QDirIterator files(u":/qt/qml/Quillmoor"_s, {u"*.qml"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_views.insert(file.fileName(), QString::fromUtf8(file.readAll()).split(u'\n'));
    }
    QVERIFY(m_views.size() >= 20);
}

void TestQmlSources::noColourLiterals()
{
    static const QRegularExpression literal(uR"re("([^"\\]*)")re"_s);
    static const QRegularExpression constructor(uR"re(\bQt\.(rgba|hsla|hsva)\s*\()re"_s);
    QStringList found;
    for (auto view = m_views.cbegin(); view != m_views.cend(); ++view) {
        for (qsizetype n = 0; n < view->size(); ++n) {
            const QString &line = view->at(n);
            bool colour = constructor.match(line).hasMatch();
            for (auto it = literal.globalMatch(line); it.hasNext();)
                colour = colour || QColor::isValidColorName(it.next().captured(1));
            if (colour)
                found.append(u"%1:%2: %3"_s.arg(view.key()).arg(n + 1).arg(line.trimmed()));
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void TestQmlSources::everyTextKeyExists()
{
    // t.key and texts.key, and the keys of the settings page list ({ key: "privacy", ... }).
    static const QRegularExpression read(uR"re(\b(?:t|texts)\.(\w+)|\bkey:\s*"(\w+)")re"_s);
    const QStringList keys = stringKeys();
    QStringList missing;
    int reads = 0;
    for (auto view = m_views.cbegin(); view != m_views.cend(); ++view) {
        for (const QString &line : *view) {
            for (auto it = read.globalMatch(line); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const QString key = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
                ++reads;
                if (!keys.contains(key))
                    missing.append(u"%1: %2"_s.arg(view.key(), key));
            }
        }
    }
    QVERIFY(reads > 50);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestQmlSources)
#include "tst_qml_sources.moc"
