/*
 * Compares the committed translation files with freshly regenerated ones and looks for messages
 * that lack a finished translation. initTestCase() copies the catalogues into a temporary folder
 * and has lupdate rewrite the copies once. upToDate() then sets each original against its copy,
 * while everyMessageTranslated() reads just the original. Both run one row per catalogue, and a
 * copy is found again by its file name, so two catalogues cannot share a name.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

// The catalogues app/i18n/quillmoor_<code>.ts as committed: up to date with the sources (what
// lupdate makes of copies of them, from the same description of the sources and with the same
// options as the update target, is what they hold), and every message of each one translated
// and still in the sources: none unfinished, vanished or obsolete.
class TestCatalogues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void upToDate_data() { catalogueRows(); }
    void upToDate();
    void everyMessageTranslated_data() { catalogueRows(); }
    void everyMessageTranslated();

private:
    static void catalogueRows();
    static QStringList catalogues();
    static bool run(const QString &program, const QStringList &arguments, QString *output);

    QTemporaryDir m_dir;
};

QStringList TestCatalogues::catalogues()
{
    // Skipping empty parts turns an empty setting into an empty list instead of one empty name, so
    // initTestCase() can reject it.
    return QString::fromUtf8(QUILLMOOR_CATALOGUES).split(u',', Qt::SkipEmptyParts);
}

void TestCatalogues::catalogueRows()
{
    QTest::addColumn<QString>("catalogue");
    for (const QString &catalogue : catalogues())
        QTest::newRow(qPrintable(QFileInfo(catalogue).fileName())) << catalogue;
}

bool TestCatalogues::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    // Errors the tool prints land in the same output, which the callers show when a run fails.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Two minutes at most. The wait's own result counts as well, because the exit status and code
    // say nothing useful about a program that did not start or is still running.
    const bool done = process.waitForFinished(120'000);
    *output = QString::fromUtf8(process.readAll());
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A failed check in here makes Qt Test skip the test functions, so they can rely on the
// regenerated copies being in place.
void TestCatalogues::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(!catalogues().isEmpty());
    QStringList copies;
    for (const QString &catalogue : catalogues()) {
        const QString copy = m_dir.filePath(QFileInfo(catalogue).fileName());
        QVERIFY(QFile::copy(catalogue, copy));
        copies.append(copy);
    }
    // The sources as the update target hands them to lupdate.
    const QString project = m_dir.filePath(u"project.json"_s);
    QString output;
    // CMake runs the script without configuring a project; the -D definitions have to stand before
    // -P for the script to see them.
    QVERIFY2(run(QString::fromUtf8(QUILLMOOR_CMAKE),
                 {u"-DIN_FILE="_s + QString::fromUtf8(QUILLMOOR_LUPDATE_PROJECT),
                  u"-DOUT_FILE="_s + project, u"-P"_s,
                  QString::fromUtf8(QUILLMOOR_LUPDATE_PROJECT_SCRIPT)},
                 &output),
             qPrintable(output));
    const QStringList options =
        QString::fromUtf8(QUILLMOOR_LUPDATE_OPTIONS).split(u',', Qt::SkipEmptyParts);
    // lupdate rewrites the files named after -ts in place, which is why it is given the copies.
    QVERIFY2(run(QString::fromUtf8(QUILLMOOR_LUPDATE),
                 QStringList{u"-project"_s, project} + options + QStringList{u"-ts"_s} + copies,
                 &output),
             qPrintable(output));
}

void TestCatalogues::upToDate()
{
    QFETCH(QString, catalogue);
    QFile committed(catalogue);
    QFile updated(m_dir.filePath(QFileInfo(catalogue).fileName()));
    QVERIFY(committed.open(QIODevice::ReadOnly));
    QVERIFY(updated.open(QIODevice::ReadOnly));
    const QList<QByteArray> before = committed.readAll().split('\n');
    const QList<QByteArray> after = updated.readAll().split('\n');
    for (qsizetype n = 0; n < std::max(before.size(), after.size()); ++n) {
        const QByteArray was = before.value(n);
        const QByteArray is = after.value(n);
        QVERIFY2(was == is,
                 qPrintable(u"line %1 is \"%2\" where lupdate makes \"%3\": build the target "
                            "update_translations"_s.arg(n + 1)
                                .arg(QString::fromUtf8(was.trimmed()),
                                     QString::fromUtf8(is.trimmed()))));
    }
}

void TestCatalogues::everyMessageTranslated()
{
    QFETCH(QString, catalogue);
    QFile file(catalogue);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList wanting;
    QString id;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"message") {
            // Remembered until the translation element inside this message is reached, so that a
            // failure can name the message.
            id = xml.attributes().value(u"id"_s).toString();
            ++messages;
        } else if (xml.name() == u"translation") {
            // A finished translation carries no type attribute, so whatever value stands here
            // marks a message as wanting, for example "some_id (unfinished)".
            const QString type = xml.attributes().value(u"type"_s).toString();
            if (!type.isEmpty())
                wanting.append(u"%1 (%2)"_s.arg(id, type));
        }
    }
    // The loop also ends at a parse error, which would otherwise pass for a complete file with
    // nothing wanting.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Without this, a catalogue holding no messages would pass.
    QVERIFY(messages > 0);
    QVERIFY2(wanting.isEmpty(), qPrintable(wanting.join(u", "_s)));
}

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
