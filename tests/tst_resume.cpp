/*
 * Checks when playback of a link picks up at the position where it was left and when it gets no
 * such place. Each row gives a link, a position and a length in seconds, and says whether that
 * position is expected back; the link goes through parseLink first, so its kind and any start time
 * it carries count too.
 */
#include "core/resume.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

class TestResume : public QObject {
    Q_OBJECT

private slots:
    void resumePlace_data();
    void resumePlace();
};

void TestResume::resumePlace_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<bool>("resumes");  // at `position`

    const QString file = u"https://cdn.example/talk.webm"_s;
    const QString youTube = u"https://youtu.be/dQw4w9WgXcQ"_s;
    const QString tikTok = u"https://www.tiktok.com/@a/video/7312345678901234567"_s;
    QTest::newRow("a file left in its middle") << file << 60.0 << 180.0 << true;
    QTest::newRow("a YouTube video") << youTube << 1800.0 << 3600.0 << true;
    QTest::newRow("a TikTok video") << tikTok << 45.0 << 150.0 << true;
    // Exactly 120 s is still too short, while 121 s in the next row is enough, so the limit itself
    // is excluded.
    QTest::newRow("two minutes long") << file << 60.0 << 120.0 << false;
    QTest::newRow("just over two minutes") << file << 60.0 << 121.0 << true;
    QTest::newRow("in its first 30 s") << file << 29.9 << 180.0 << false;
    // Here the limit is included: 30.0 resumes and 29.9 does not.
    QTest::newRow("at 30 s") << file << 30.0 << 180.0 << true;
    // Of a 3-minute video the last 20 s (more than its 5 %) count as its end.
    QTest::newRow("20 s before the end of a short one") << file << 160.0 << 180.0 << true;
    QTest::newRow("in the last 20 s") << file << 160.5 << 180.0 << false;
    // Of an hour, its last 5 % (three minutes).
    QTest::newRow("three minutes before the end of an hour") << youTube << 3420.0 << 3600.0 << true;
    QTest::newRow("in the last 5 % of an hour") << youTube << 3421.0 << 3600.0 << false;
    QTest::newRow("at its end") << file << 180.0 << 180.0 << false;
    QTest::newRow("a YouTube live stream") << u"https://www.youtube.com/live/jfKfPfyJRdk"_s
                                           << 600.0 << 3600.0 << false;
    QTest::newRow("a link with its own start time") << u"https://youtu.be/dQw4w9WgXcQ?t=90"_s
                                                    << 600.0 << 3600.0 << false;
    QTest::newRow("a length that is not known") << file << 60.0
                                                << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("a position that is not a number") << file << std::nan("") << 180.0 << false;
}

void TestResume::resumePlace()
{
    QFETCH(QString, link);
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(bool, resumes);
    // The leading :: is required: within this member function, the plain name would find the test
    // slot instead of the function under test.
    const std::optional<double> place = ::resumePlace(parseLink(link), position, duration);
    // A resumed place must equal the position exactly, with no rounding or rewinding. The
    // not-a-number row expects nullopt, so NaN is not compared with itself, which would fail.
    QCOMPARE(place, resumes ? std::optional(position) : std::nullopt);
}

// No application object is created, as the checks are plain function calls without an event loop.
QTEST_APPLESS_MAIN(TestResume)
#include "tst_resume.moc"
