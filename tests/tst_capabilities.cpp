#include "core/capabilities.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Capabilities)

class TestCapabilities : public QObject {
    Q_OBJECT

private slots:
    void byLink_data();
    void byLink();
};

void TestCapabilities::byLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<Capabilities>("expected");
    const Capabilities tikTok{.pip = true, .seek = true};
    const Capabilities played{.pip = true, .seek = true, .speed = true};
    const Capabilities nothing{};
    QTest::newRow("tiktok video") << u"https://www.tiktok.com/@a/video/7312345678901234567"_s
                                  << tikTok;
    QTest::newRow("tiktok live") << u"https://www.tiktok.com/@a/live"_s << nothing;
    QTest::newRow("youtube") << u"https://youtu.be/dQw4w9WgXcQ"_s << played;
    QTest::newRow("youtube live") << u"https://www.youtube.com/live/jfKfPfyJRdk"_s << played;
    QTest::newRow("video file") << u"https://cdn.example/clip.mp4"_s << played;
    QTest::newRow("facebook") << u"https://www.facebook.com/watch?v=1"_s << nothing;
    QTest::newRow("instagram") << u"https://www.instagram.com/reel/x/"_s << nothing;
    QTest::newRow("unknown") << u"https://example.com/"_s << nothing;
}

void TestCapabilities::byLink()
{
    QFETCH(QString, link);
    QFETCH(Capabilities, expected);
    const Capabilities actual = capabilitiesFor(parseLink(link));
    QCOMPARE(actual.pip, expected.pip);
    QCOMPARE(actual.audio, expected.audio);
    QCOMPARE(actual.lock, expected.lock);
    QCOMPARE(actual.seek, expected.seek);
    QCOMPARE(actual.speed, expected.speed);
}

QTEST_APPLESS_MAIN(TestCapabilities)
#include "tst_capabilities.moc"
