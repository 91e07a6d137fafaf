#include "ui/dynamic_scheme.h"
#include "ui/hct.h"
#include "ui/theme.h"
#include "support/fixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Roles = QHash<QString, QRgb>;  // role name -> colour

QString hex(QRgb argb)
{
    return u"#%1"_s.arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QRgb argbFromHex(const QString &hex)  // "#rrggbb"
{
    return 0xFF000000 | hex.mid(1).toUInt(nullptr, 16);
}

// Every way `actual` differs from `expected`, one line each, for a failure message.
QStringList differences(const Roles &actual, const Roles &expected)
{
    QStringList lines;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            lines << u"role %1: missing, expected %2"_s.arg(it.key(), hex(it.value()));
        else if (actual[it.key()] != it.value())
            lines << u"role %1: expected %2, actual %3"_s.arg(it.key(), hex(it.value()), hex(actual[it.key()]));
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        if (!expected.contains(it.key()))
            lines << u"role %1: not expected, actual %2"_s.arg(it.key(), hex(it.value()));
    }
    lines.sort();
    return lines;
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void darkSchemeMatchesReference_data();
    void darkSchemeMatchesReference();
    void hctOfKnownColours_data();
    void hctOfKnownColours();
    void hctRoundTripsSrgbColours();
    void contrastLevelMovesTones_data();
    void contrastLevelMovesTones();
    void themeOverridesPrimaryAndSurface();
    void themeIsTheSameEveryCall();

private:
    QJsonObject m_referenceSchemes;  // "#rrggbb" seed -> role -> "#rrggbb"
};

void TestTheme::initTestCase()
{
    QFile file(fixturePath(u"m3-dark-tonal-spot.json"_s));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    m_referenceSchemes = QJsonDocument::fromJson(file.readAll()).object()[u"schemes"_s].toObject();
    QCOMPARE(m_referenceSchemes.size(), 4);
}

void TestTheme::darkSchemeMatchesReference_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<Roles>("expected");
    for (auto seed = m_referenceSchemes.constBegin(); seed != m_referenceSchemes.constEnd(); ++seed) {
        Roles roles;
        const QJsonObject json = seed.value().toObject();
        for (auto role = json.constBegin(); role != json.constEnd(); ++role)
            roles.insert(role.key(), argbFromHex(role.value().toString()));
        QTest::newRow(qPrintable(seed.key())) << argbFromHex(seed.key()) << roles;
    }
}

void TestTheme::darkSchemeMatchesReference()
{
    QFETCH(QRgb, seed);
    QFETCH(Roles, expected);
    QCOMPARE(expected.size(), 35);

    const QStringList wrong = differences(darkSchemeFromSeed(seed), expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(u"seed %1:\n"_s.arg(hex(seed)) + wrong.join(u'\n')));
}

void TestTheme::hctOfKnownColours_data()
{
    QTest::addColumn<QRgb>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::newRow("red") << QRgb(0xFFFF0000) << 27.408 << 113.357 << 53.233;
    QTest::newRow("green") << QRgb(0xFF00FF00) << 142.139 << 108.410 << 87.737;
    QTest::newRow("blue") << QRgb(0xFF0000FF) << 282.788 << 87.230 << 32.303;
    QTest::newRow("white") << QRgb(0xFFFFFFFF) << 209.492 << 2.869 << 100.0;
    QTest::newRow("black") << QRgb(0xFF000000) << 0.0 << 0.0 << 0.0;
}

void TestTheme::hctOfKnownColours()
{
    QFETCH(QRgb, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct hct = Hct::fromArgb(argb);
    QVERIFY2(qAbs(hct.hue - hue) < 0.001, qPrintable(QString::number(hct.hue)));
    QVERIFY2(qAbs(hct.chroma - chroma) < 0.001, qPrintable(QString::number(hct.chroma)));
    QVERIFY2(qAbs(hct.tone - tone) < 0.001, qPrintable(QString::number(hct.tone)));
}

// The solver inverts the HCT of every sRGB colour exactly; a grid with every channel
// stepping by 5 (corners and edges of the cube included) stands in for all of them.
void TestTheme::hctRoundTripsSrgbColours()
{
    QStringList wrong;
    for (int r = 0; r <= 255; r += 5) {
        for (int g = 0; g <= 255; g += 5) {
            for (int b = 0; b <= 255; b += 5) {
                const QRgb argb = qRgb(r, g, b);
                const Hct hct = Hct::fromArgb(argb);
                const QRgb back = argbFromHct(hct.hue, hct.chroma, hct.tone);
                if (back != argb)
                    wrong << u"%1 came back as %2"_s.arg(hex(argb), hex(back));
            }
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u'\n')));
}

// Tones away from standard contrast, worked out by hand from the role definitions: surfaces
// follow their tone curves; foregrounds move to reach their contrast curves, down to the bare
// minimum below standard; an accent landing in tones 50..59 moves up to 60. The expected colour
// is the role's palette (the seed's hue at the palette's chroma) at that tone.
void TestTheme::contrastLevelMovesTones_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    const double neutral = 6.0;
    const double primary = 36.0;
    QTest::newRow("surfaceBright at -1") << u"surfaceBright"_s << -1.0 << neutral << 24.0;
    QTest::newRow("surfaceBright at 0.25") << u"surfaceBright"_s << 0.25 << neutral << 26.5;
    QTest::newRow("surfaceBright at 0.75") << u"surfaceBright"_s << 0.75 << neutral << 31.5;
    QTest::newRow("surfaceBright at 1") << u"surfaceBright"_s << 1.0 << neutral << 34.0;
    QTest::newRow("surfaceContainerLowest at 1") << u"surfaceContainerLowest"_s << 1.0 << neutral << 0.0;
    // 4.5:1 above surfaceBright's 24, plus the 0.4 margin.
    QTest::newRow("onSurface at -1") << u"onSurface"_s << -1.0 << neutral << 66.8824229465374;
    // 21:1 is out of reach; white comes closest.
    QTest::newRow("onSurface at 1") << u"onSurface"_s << 1.0 << neutral << 100.0;
    // 3:1 above 24 is 54.7, inside 50..59; the container only needs 1:1, so 24.4.
    QTest::newRow("primary at -1") << u"primary"_s << -1.0 << primary << 60.0;
    QTest::newRow("primaryContainer at -1") << u"primaryContainer"_s << -1.0 << primary << 24.4;
    // 7:1 and 4.5:1 above surfaceBright's 34.
    QTest::newRow("primary at 1") << u"primary"_s << 1.0 << primary << 94.73695027638831;
    QTest::newRow("primaryContainer at 1") << u"primaryContainer"_s << 1.0 << primary << 78.59098036469604;
    // Tone 20 has only 10.2:1 against inverseSurface's 90; 11:1 needs 17.4, less the 0.4 margin.
    QTest::newRow("inverseOnSurface at 0.5") << u"inverseOnSurface"_s << 0.5 << neutral << 17.01930936612756;
    // 21:1 against tone 78.6 is out of reach; black comes closest.
    QTest::newRow("onPrimaryContainer at 1") << u"onPrimaryContainer"_s << 1.0 << primary << 0.0;
}

void TestTheme::contrastLevelMovesTones()
{
    QFETCH(QString, role);
    QFETCH(double, level);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const QRgb seed = 0xFF6750A4;
    const Roles scheme = darkTonalSpotScheme(seed, level);
    QVERIFY(scheme.contains(role));
    const QRgb expected = argbFromHct(Hct::fromArgb(seed).hue, chroma, tone);
    QVERIFY2(scheme[role] == expected,
             qPrintable(u"expected %1, actual %2 (tone %3)"_s.arg(hex(expected), hex(scheme[role]))
                            .arg(Hct::fromArgb(scheme[role]).tone)));
}

void TestTheme::themeOverridesPrimaryAndSurface()
{
    const AppTheme theme = buildTheme();
    Roles expected = darkSchemeFromSeed(0xFF7A5CD6);
    QVERIFY(expected[u"primary"_s] != 0xFF7A5CD6);
    QVERIFY(expected[u"surface"_s] != 0xFF121212);
    expected[u"primary"_s] = 0xFF7A5CD6;
    expected[u"surface"_s] = 0xFF121212;

    const QStringList wrong = differences(theme.scheme, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QCOMPARE(theme.filledButton, theme.scheme[u"primary"_s]);
    QCOMPARE(theme.background, theme.scheme[u"surface"_s]);
    QCOMPARE(theme.topBar, theme.background);
}

void TestTheme::themeIsTheSameEveryCall()
{
    QVERIFY(buildTheme() == buildTheme());
}

QTEST_APPLESS_MAIN(TestTheme)
#include "tst_theme.moc"
