#include "state/translations.h"

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks over the QML views as the app ships them (the module's resources): every colour comes
// from the theme, and no text a view shows is written out in it rather than taken from the
// catalogues (it would read in English in every language).
class TestQmlSources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noColourLiterals();
    void textsComeFromTheCatalogues();

private:
    QHash<QString, QStringList> m_views;  // path -> lines
};

void TestQmlSources::initTestCase()
{
    // The views are in the App library's resources, there once it is loaded.
    QVERIFY(!Translations::languages().isEmpty());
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

void TestQmlSources::textsComeFromTheCatalogues()
{
    // A text property given a literal with a letter in it.
    static const QRegularExpression literal(
        uR"re(\b(?:text|title|subtitle|label|placeholderText|name|ToolTip\.text|Accessible\.name)\s*:\s*"([^"]*[A-Za-z][^"]*)")re"_s);
    // The texts that are the same in every language: the brand, the top bar's tooltips, and
    // the link field's menu, which stands in for the toolkit's own (English, as the toolkit's
    // texts are).
    static const QStringList fixed{u"Quillmoor"_s, u"History ("_s, u"Settings ("_s, u"Cut"_s,
                                   u"Copy"_s, u"Paste"_s, u"Select all"_s};
    QStringList found;
    for (auto view = m_views.cbegin(); view != m_views.cend(); ++view) {
        for (qsizetype n = 0; n < view->size(); ++n) {
            const QString &line = view->at(n);
            const QRegularExpressionMatch match = literal.match(line);
            if (match.hasMatch() && !fixed.contains(match.captured(1)))
                found.append(u"%1:%2: %3"_s.arg(view.key()).arg(n + 1).arg(line.trimmed()));
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestQmlSources)
#include "tst_qml_sources.moc"
