#include "links/details_store.h"
#include "links/oembed_client.h"
#include "player/player_state.h"
#include "shell/quillmoor_app.h"
#include "state/details_notifier.h"
#include "state/first_rows_model.h"
#include "state/queue.h"
#include "state/router.h"
#include "state/state.h"
#include "support/app_harness.h"
#include "support/fake_clipboard.h"
#include "support/oembed_stand_in.h"
#include "support/recording_notification_server.h"
#include "support/sample_links.h"
#include "support/scratch_store.h"
#include "bridges/widgets_bridge.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(OEmbedStandIn::Answer)

namespace {

const QString youTube = u"https://youtu.be/dQw4w9WgXcQ"_s;
const QString tikTok = u"https://www.tiktok.com/@quill/video/7301234567890123456"_s;
const QString file = u"https://example.org/clips/evening-walk.mp4"_s;
const QString facebook = u"https://fb.watch/abcdef/"_s;

// What the stand-in says of the YouTube video, its picture at `picture`.
OEmbedStandIn::Answer rickAnswer(const QString &picture = {})
{
    return {200, OEmbedStandIn::json(u"Never Gonna Give You Up"_s, u"Rick Astley"_s, picture)};
}

// What it says of the TikTok video.
OEmbedStandIn::Answer walkAnswer()
{
    return {200, OEmbedStandIn::json(u"Evening walk"_s, u"quill"_s, {})};
}

// The preference store, the state, and the details store on a cache folder, as the app has
// them, asking a stand-in; restarting keeps the preference file and the cache folder.
class World {
public:
    explicit World(std::chrono::milliseconds limit = OEmbedClient::defaultLimit)
        : m_limit(limit)
    {
        open();
    }

    QueueNotifier &queue() { return m_state->queueProvider(); }
    RecentNotifier &recent() { return m_state->recentProvider(); }
    DetailsNotifier &details() { return m_state->detailsProvider(); }
    DetailsStore &store() { return *m_store; }
    QString cacheFolder() const { return m_cache.path(); }
    QString preferences() const { return m_prefsFile.filePath(); }

    // The stand-in knows the YouTube video, with `picture`, and the TikTok one, without one.
    void knowBoth(const QByteArray &picture)
    {
        standIn.answers.insert(youTube, rickAnswer(standIn.picture(u"p.png"_s).toString()));
        standIn.answers.insert(tikTok, walkAnswer());
        standIn.pictures.insert(u"p.png"_s, picture);
    }

    // The details store starts asking.
    void start()
    {
        const Endpoints endpoints = standIn.endpoints();
        m_client = std::make_unique<OEmbedClient>(m_network, endpoints.youTubeOEmbed,
                                                  endpoints.tikTokOEmbed, m_limit);
        m_store = std::make_unique<DetailsStore>(*m_state, *m_client, m_cache.path(),
                                                 QSize(128, 72));
    }
    // Waits until no link is asked about or waits to be.
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !m_store->busy(); }, 20000);
    }
    // Stops everything as a quitting app does and starts again on the same files.
    void restart()
    {
        m_store.reset();
        m_client.reset();
        m_state.reset();
        m_prefs->flush();
        m_prefs.reset();
        open();
        start();
    }

    OEmbedStandIn standIn;

private:
    void open()
    {
        m_prefs = m_prefsFile.open();
        m_state = std::make_unique<StateContainer>(*m_prefs, QLocale(u"en_US"_s));
    }

    std::chrono::milliseconds m_limit;
    ScratchStore m_prefsFile;
    QTemporaryDir m_cache;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<StateContainer> m_state;
    QNetworkAccessManager m_network;
    std::unique_ptr<OEmbedClient> m_client;
    std::unique_ptr<DetailsStore> m_store;
};

QVariant role(const QAbstractItemModel &model, int row, int role)
{
    return model.data(model.index(row, 0), role);
}

// Every row of a model with its title, author, picture address and byline.
struct Rows {
    QStringList titles, authors, bylines;
    QList<QUrl> pictures;

    explicit Rows(const QAbstractItemModel &model)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            titles.append(role(model, row, LinkListModel::TitleRole).toString());
            authors.append(role(model, row, LinkListModel::AuthorRole).toString());
            bylines.append(role(model, row, LinkListModel::BylineRole).toString());
            pictures.append(role(model, row, LinkListModel::ThumbnailRole).toUrl());
        }
    }
};

// Whether `url` names a picture on disk of the size rows keep.
bool keptPicture(const QUrl &url)
{
    return url.isLocalFile() && QImage(url.toLocalFile()).size() == QSize(128, 72);
}

// The two links asked about at once may reach the server in either order.
QStringList sorted(QStringList links)
{
    links.sort();
    return links;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files);
}

QJsonObject cacheFile(const QString &folder)
{
    QFile json(folder + u"/details.json"_s);
    return json.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(json.readAll()).object()
                                          : QJsonObject();
}

} // namespace

// Titles, authors and pictures of queued and watched videos: asked of a loopback stand-in of
// the oEmbed endpoints, shown in the list models' rows, kept in the cache from one start to the
// next, never asked while switched off; the player screen and the paused notice name the video;
// the rows in the real window, in both languages.
class TestDetails : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void arrivalChangesOnlyItsRows();
    void restartShowsTheCacheWithoutAsking();
    void unreadableCacheIsEmpty_data();
    void unreadableCacheIsEmpty();
    void cacheKeepsOnlyWhatTheListsHold();
    void atMostTwoAtOnce();
    void failedLinkWaitsForTheNextStart();
    void switchedOffAsksNothing();
    void playerAndPausedNoticeNameTheVideo();
    void rowsInTheWindow();

private:
    QTemporaryDir m_files;
    QByteArray m_picture;
};

void TestDetails::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_picture = OEmbedStandIn::png(QSize(480, 360), QColor(0x7a5cd6), QColor(0xc04fa0));
}

void TestDetails::answers_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<OEmbedStandIn::Answer>("answer");
    QTest::addColumn<QByteArray>("picture");  // served as /pictures/p.png
    QTest::addColumn<int>("limit");           // ms, for the whole of each request
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("hasPicture");

    const auto good = [](const QString &title, const QString &author) {
        return OEmbedStandIn::Answer{200, OEmbedStandIn::json(title, author, u"PICTURE"_s)};
    };
    const QByteArray huge = OEmbedStandIn::json(QString(1 << 20, u'x'), u"Rick Astley"_s, {});
    const QString onDisk = QUrl::fromLocalFile(m_files.filePath(u"local.png"_s)).toString();
    QFile local(m_files.filePath(u"local.png"_s));
    QVERIFY(local.open(QIODevice::WriteOnly) && local.write(m_picture) == m_picture.size());
    local.close();
    const int deadline = int(OEmbedClient::defaultLimit.count());

    QTest::newRow("YouTube, good answer")
        << youTube << good(u"Never Gonna Give You Up"_s, u"Rick Astley"_s) << m_picture << deadline
        << u"Never Gonna Give You Up"_s << u"Rick Astley"_s << true;
    QTest::newRow("TikTok, good answer")
        << tikTok << good(u"Evening walk by the river #fyp"_s, u"quill"_s) << m_picture << deadline
        << u"Evening walk by the river #fyp"_s << u"quill"_s << true;
    QTest::newRow("404") << youTube << OEmbedStandIn::Answer{404, "{\"error\":\"Not Found\"}"}
                         << m_picture << deadline << QString() << QString() << false;
    QTest::newRow("slow answer past the deadline")
        << youTube << OEmbedStandIn::Answer{200, {}, true, true} << m_picture << 1000
        << QString() << QString() << false;
    QTest::newRow("huge answer, its length said")
        << youTube << OEmbedStandIn::Answer{200, huge} << m_picture << deadline << QString()
        << QString() << false;
    QTest::newRow("huge answer, its length unsaid")
        << youTube << OEmbedStandIn::Answer{200, huge, false} << m_picture << deadline
        << QString() << QString() << false;
    QTest::newRow("not JSON") << youTube << OEmbedStandIn::Answer{200, "<html>Sign in</html>"}
                              << m_picture << deadline << QString() << QString() << false;
    QTest::newRow("wrong JSON types")
        << youTube
        << OEmbedStandIn::Answer{200, R"({"title":7,"author_name":["Rick"],"thumbnail_url":{"url":"x"}})"}
        << m_picture << deadline << QString() << QString() << false;
    QTest::newRow("each field on its own")
        << youTube
        << OEmbedStandIn::Answer{200, R"({"title":"Kept","author_name":12,"thumbnail_url":"ftp://host/p.png"})"}
        << m_picture << deadline << u"Kept"_s << QString() << false;
    QTest::newRow("picture that is not an image")
        << youTube << good(u"Never Gonna Give You Up"_s, u"Rick Astley"_s)
        << QByteArray("<html>not a picture</html>") << deadline << u"Never Gonna Give You Up"_s
        << u"Rick Astley"_s << false;
    QTest::newRow("picture on the local disk")
        << youTube
        << OEmbedStandIn::Answer{200, OEmbedStandIn::json(u"Never Gonna Give You Up"_s,
                                                          u"Rick Astley"_s, onDisk)}
        << m_picture << deadline << u"Never Gonna Give You Up"_s << u"Rick Astley"_s << false;
    QTest::newRow("markup and line breaks stay text")
        << youTube << good(u"<b>Loud</b> &amp;\nquiet\tparts"_s, u"<i>Rick</i>"_s) << m_picture
        << deadline << u"<b>Loud</b> &amp; quiet parts"_s << u"<i>Rick</i>"_s << true;
}

void TestDetails::answers()
{
    QFETCH(QString, link);
    QFETCH(OEmbedStandIn::Answer, answer);
    QFETCH(QByteArray, picture);
    QFETCH(int, limit);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(bool, hasPicture);

    World world{std::chrono::milliseconds(limit)};
    answer.body.replace("PICTURE", world.standIn.picture(u"p.png"_s).toEncoded());
    world.standIn.answers.insert(link, answer);
    world.standIn.pictures.insert(u"p.png"_s, picture);
    world.queue().start({link, file, facebook});
    QueueNotifier &model = world.queue();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    world.start();
    QVERIFY(world.settled());
    QCOMPARE(world.standIn.asked, QStringList{link});

    // Whatever came back, every row still says what it is.
    const Rows rows(model);
    QCOMPARE(rows.titles, QStringList({title, u"evening-walk.mp4"_s, QString()}));
    QCOMPARE(rows.authors, QStringList({author, QString(), QString()}));
    const QString platform = link == tikTok ? u"TikTok"_s : u"YouTube"_s;
    QCOMPARE(rows.bylines, QStringList({author.isEmpty() ? platform : author + u" · "_s + platform,
                                        u"Video"_s, u"Facebook / Instagram"_s}));
    QCOMPARE(keptPicture(rows.pictures.at(0)), hasPicture);
    QCOMPARE(rows.pictures.mid(1), QList<QUrl>(2));
    QCOMPARE(role(model, 0, LinkListModel::LinkRole).toString(), link);
    // Only a picture the answer named on the web was fetched.
    QCOMPARE(world.standIn.fetched.size(), answer.body.contains("/pictures/p.png") ? 1 : 0);
}

void TestDetails::arrivalChangesOnlyItsRows()
{
    World world;
    world.standIn.answers.insert(youTube, rickAnswer());
    world.standIn.answers.insert(tikTok, walkAnswer());
    world.queue().start({youTube, facebook, tikTok, youTube});
    world.recent().add(tikTok);
    QueueNotifier &queue = world.queue();
    FirstRowsModel history(world.recent(), 10);
    QAbstractItemModelTester queueTester(&queue, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester historyTester(&history, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy queueRows(&queue, &QAbstractItemModel::dataChanged);
    QSignalSpy historyRows(&history, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&queue, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&queue, &QAbstractItemModel::layoutChanged);

    world.start();
    QVERIFY(world.settled());

    // One change per row that holds the link, naming the details' roles; nothing else moved.
    QList<int> changed;
    for (const QList<QVariant> &signal : std::as_const(queueRows)) {
        const QModelIndex from = signal.at(0).toModelIndex();
        QCOMPARE(signal.at(1).toModelIndex(), from);
        QVERIFY(signal.at(2).value<QList<int>>().contains(LinkListModel::TitleRole));
        changed.append(from.row());
    }
    std::sort(changed.begin(), changed.end());
    QCOMPARE(changed, QList<int>({0, 2, 3}));
    QCOMPARE(resets.size(), 0);
    QCOMPARE(layouts.size(), 0);
    QCOMPARE(historyRows.size(), 1);
    QCOMPARE(Rows(queue).titles, QStringList({u"Never Gonna Give You Up"_s, QString(),
                                              u"Evening walk"_s, u"Never Gonna Give You Up"_s}));
    QCOMPARE(Rows(history).bylines, QStringList{u"quill · TikTok"_s});
}

void TestDetails::restartShowsTheCacheWithoutAsking()
{
    World world;
    world.knowBoth(m_picture);
    world.queue().start({youTube, file});
    world.recent().add(tikTok);
    world.start();
    QVERIFY(world.settled());
    QCOMPARE(world.standIn.requests(), 3);

    world.restart();
    QVERIFY(!world.store().busy());
    const Rows rows(world.queue());
    QCOMPARE(rows.titles, QStringList({u"Never Gonna Give You Up"_s, u"evening-walk.mp4"_s}));
    QCOMPARE(rows.authors, QStringList({u"Rick Astley"_s, QString()}));
    QVERIFY(keptPicture(rows.pictures.at(0)));
    QCOMPARE(Rows(FirstRowsModel(world.recent(), 10)).titles, QStringList{u"Evening walk"_s});
    QCOMPARE(world.standIn.requests(), 3);
    // The details live in the cache: the preference file holds the lists, as it always did.
    QFile prefs(world.preferences());
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(prefs.readAll()).object().keys(),
             QStringList({u"queue"_s, u"queue_index"_s, u"recent"_s}));
}

void TestDetails::unreadableCacheIsEmpty_data()
{
    QTest::addColumn<QByteArray>("contents");  // of details.json
    QTest::newRow("not JSON") << QByteArray("{\"https://youtu.be/dQw4w9WgXcQ\": {\"title\"");
    QTest::newRow("a list") << QByteArray("[1, 2, 3]");
    QTest::newRow("wrong types")
        << QByteArray(R"({"https://youtu.be/dQw4w9WgXcQ": {"title": 5, "author": "x", "picture": true}})");
    QTest::newRow("a picture that is not a flag")
        << QByteArray(R"({"https://youtu.be/dQw4w9WgXcQ": {"title": "T", "author": "x", "picture": "../../x"}})");
    QTest::newRow("empty file") << QByteArray();
}

void TestDetails::unreadableCacheIsEmpty()
{
    QFETCH(QByteArray, contents);
    World world;
    world.standIn.answers.insert(youTube, rickAnswer());
    QDir(world.cacheFolder()).mkpath(u"pictures"_s);
    QFile json(world.cacheFolder() + u"/details.json"_s);
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(contents);
    json.close();
    QFile stray(world.cacheFolder() + u"/pictures/stray.png"_s);
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    world.queue().start({youTube});

    world.start();
    QVERIFY(world.settled());
    QCOMPARE(world.standIn.asked, QStringList{youTube});
    QCOMPARE(world.details().value(youTube).title, u"Never Gonna Give You Up"_s);
    QCOMPARE(cacheFile(world.cacheFolder()).keys(), QStringList{youTube});
    QCOMPARE(filesIn(world.cacheFolder() + u"/pictures"_s), QStringList());
}

void TestDetails::cacheKeepsOnlyWhatTheListsHold()
{
    World world;
    for (const QString &link : {youTube, tikTok}) {
        world.standIn.answers.insert(link, {200, OEmbedStandIn::json(link, u"someone"_s,
                                                                     world.standIn.picture(u"p.png"_s).toString())});
    }
    world.standIn.pictures.insert(u"p.png"_s, m_picture);
    world.queue().start({youTube, tikTok});
    world.recent().add(youTube);
    world.start();
    QVERIFY(world.settled());
    const QString pictures = world.cacheFolder() + u"/pictures"_s;
    QCOMPARE(cacheFile(world.cacheFolder()).keys(), QStringList({tikTok, youTube}));
    QCOMPARE(filesIn(pictures).size(), 2);

    // Still watched, the YouTube link keeps its details; the TikTok one had only the queue.
    world.queue().clear();
    QCOMPARE(cacheFile(world.cacheFolder()).keys(), QStringList{youTube});
    QCOMPARE(filesIn(pictures), QStringList{QFileInfo(world.details().value(youTube).thumbnail).fileName()});
    world.recent().clear();
    QCOMPARE(cacheFile(world.cacheFolder()), QJsonObject());
    QCOMPARE(filesIn(pictures), QStringList());
    QVERIFY(!world.details().known(youTube));
}

void TestDetails::atMostTwoAtOnce()
{
    World world;
    const QStringList links = queuedLinks(5);
    for (const QString &link : links)
        world.standIn.answers.insert(link, {200, OEmbedStandIn::json(link, u"someone"_s, {})});
    world.standIn.hold();
    world.queue().start(links);
    world.start();

    // Each answer lets one more link be asked about, in queue order.
    for (int answered = 0; answered < links.size(); ++answered) {
        QTRY_COMPARE(world.standIn.asked.size(), std::min<qsizetype>(answered + 2, links.size()));
        world.standIn.releaseOne();
    }
    QVERIFY(world.settled());
    QCOMPARE(sorted(world.standIn.asked), links);
    QCOMPARE(world.standIn.mostOpen, DetailsStore::parallel);
    for (const QString &link : links)
        QCOMPARE(world.details().value(link).title, link);
}

void TestDetails::failedLinkWaitsForTheNextStart()
{
    World world;
    world.standIn.answers.insert(tikTok, walkAnswer());
    world.queue().start({youTube});
    world.start();
    QVERIFY(world.settled());
    QCOMPARE(world.standIn.asked, QStringList{youTube});

    // Lists changing around it do not ask about it again.
    world.queue().add(tikTok);
    world.recent().add(youTube);
    world.queue().reorder(1, 0);
    QVERIFY(world.settled());
    QCOMPARE(world.standIn.asked, QStringList({youTube, tikTok}));

    world.standIn.answers.insert(youTube, rickAnswer());
    world.restart();
    QVERIFY(world.settled());
    QCOMPARE(world.standIn.asked, QStringList({youTube, tikTok, youTube}));
    QCOMPARE(world.details().value(youTube).title, u"Never Gonna Give You Up"_s);
}

void TestDetails::switchedOffAsksNothing()
{
    World world;
    world.knowBoth(m_picture);
    world.details().setEnabled(false);
    world.queue().start({youTube, file});
    {
        QAbstractItemModelTester tester(&world.queue(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Off, the rows show links as they always did, and links that arrive are not asked
        // about.
        world.start();
        world.queue().add(tikTok);
        world.recent().add(youTube);
        QVERIFY(!world.store().busy());
        QCOMPARE(Rows(world.queue()).titles, QStringList(3));
        QCOMPARE(Rows(world.queue()).bylines, QStringList({u"YouTube"_s, u"Video"_s, u"TikTok"_s}));
    }
    world.restart();
    QVERIFY(!world.details().enabled());
    QVERIFY(!world.store().busy());
    QCOMPARE(world.standIn.requests(), 0);

    // On again: exactly the links waiting are asked about, and their rows fill in.
    QueueNotifier &shown = world.queue();
    QSignalSpy rowsChanged(&shown, &QAbstractItemModel::dataChanged);
    world.details().setEnabled(true);
    QVERIFY(world.settled());
    QCOMPARE(sorted(world.standIn.asked), sorted({youTube, tikTok}));
    QCOMPARE(world.standIn.fetched, QStringList{u"p.png"_s});
    QCOMPARE(Rows(shown).titles, QStringList({u"Never Gonna Give You Up"_s, u"evening-walk.mp4"_s, u"Evening walk"_s}));
    QVERIFY(!rowsChanged.isEmpty());

    // Off once more: what was learned is hidden at once, and kept for when it is back on.
    rowsChanged.clear();
    world.details().setEnabled(false);
    QCOMPARE(rowsChanged.size(), 1);
    QCOMPARE(Rows(shown).titles, QStringList(3));
    QCOMPARE(Rows(shown).pictures, QList<QUrl>(3));
    world.details().setEnabled(true);
    QVERIFY(!world.store().busy());
    QVERIFY(keptPicture(Rows(shown).pictures.at(0)));
    QCOMPARE(world.standIn.requests(), 3);
}

void TestDetails::playerAndPausedNoticeNameTheVideo()
{
    RecordingNotificationServer server;
    QVERIFY(server.registered());
    OEmbedStandIn standIn;
    standIn.answers.insert(youTube, {200, OEmbedStandIn::json(u"<b>Never</b> Gonna Give You Up"_s, u"Rick Astley"_s, {})});
    ScratchStore prefsFile;
    auto prefs = prefsFile.open();
    StateContainer state(*prefs, QLocale(u"en_US"_s));
    QTemporaryDir dataDir;
    Notify notify(QDBusConnection::sessionBus(), [] { return QDateTime::currentDateTimeUtc(); },
                  [] { return QByteArray("Europe/Paris"); }, dataDir.path());
    FakeClipboard clipboard;
    state.queueProvider().start({youTube, tikTok});
    standIn.hold();
    QuillmoorApp root(state, clipboard, notify, WidgetsBridge::instance(),
                      [](const QUrl &) { return false; }, standIn.endpoints(),
                      dataDir.filePath(u"cache"_s));
    QVERIFY(QTest::qWaitFor([&] { return notify.ready(); }));

    QQuickItem view;
    PlayerState *player = root.playerState(&view);
    QSignalSpy titled(player, &PlayerState::titleChanged);
    QCOMPARE(player->title(), QString());
    QTRY_COMPARE(standIn.asked.size(), 2);
    standIn.releaseOne();
    standIn.releaseOne();
    QTRY_COMPARE(player->title(), u"<b>Never</b> Gonna Give You Up"_s);
    QVERIFY(!titled.isEmpty());

    state.playingProvider().set(true);
    emit root.lifecycle().changed(Lifecycle::State::paused);
    QTRY_COMPARE(server.posted.size(), 1);
    QCOMPARE(server.posted.first().title, u"Paused: <b>Never</b> Gonna Give You Up"_s);
    QCOMPARE(server.posted.first().body, u"Click to resume. 1 video waiting in your queue."_s);

    // The next entry has no title yet: the notice says what it always said.
    state.queueProvider().next();
    QCOMPARE(player->title(), QString());
    state.playingProvider().set(true);
    state.langProvider().set(u"fr"_s);
    emit root.lifecycle().changed(Lifecycle::State::paused);
    QTRY_COMPARE(server.posted.size(), 2);
    QCOMPARE(server.posted.last().title, u"Lecture en pause"_s);
}

void TestDetails::rowsInTheWindow()
{
    OEmbedStandIn standIn;
    const struct {
        QString link, title, author;
        QColor from, to;
    } videos[] = {
        {tikTok, u"Evening walk by the river, the long way round through the old town #fyp #walk"_s,
         u"quill.walks"_s, QColor(0x1f7a8c), QColor(0x022b3a)},
        {youTube, u"Never Gonna Give You Up (Official Video)"_s, u"Rick Astley"_s,
         QColor(0xc04fa0), QColor(0x3a1c4a)},
        {u"https://www.youtube.com/watch?v=M7lc1UVf-VE"_s, u"<b>Markup</b> & shown as it is"_s,
         u"Google for Developers"_s, QColor(0xf2b134), QColor(0x7a4a00)},
    };
    for (const auto &video : videos) {
        const QString name = QString::number(&video - videos) + u".png"_s;
        standIn.pictures.insert(name, OEmbedStandIn::png(QSize(480, 360), video.from, video.to));
        standIn.answers.insert(video.link, {200, OEmbedStandIn::json(video.title, video.author,
                                                                     standIn.picture(name).toString())});
    }
    standIn.hold();
    AppHarness harness(standIn.endpoints());
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    const QStringList links{videos[0].link, videos[1].link, file, facebook, videos[2].link};
    harness.state.queueProvider().start(links);
    harness.app.router()->push(Router::Route::Queue);
    QTRY_VERIFY(harness.find(u"queueRow4"_s));
    harness.waitForScreens();

    // Until the answers come, rows show their links; then they fill in without moving.
    const auto inRow = [&](int row, const QString &name) {
        return AppHarness::findItem(harness.find(u"queueRow%1"_s.arg(row)), name);
    };
    QCOMPARE(inRow(1, u"rowTitle"_s)->property("text").toString(), youTube);
    QCOMPARE(inRow(2, u"rowTitle"_s)->property("text").toString(), u"evening-walk.mp4"_s);
    QList<qreal> places;
    for (int row = 0; row < links.size(); ++row)
        places.append(harness.find(u"queueRow%1"_s.arg(row))->y());
    for (int answered = 0; answered < 2 * int(std::size(videos)); ++answered) {
        QTRY_VERIFY(standIn.requests() > answered);
        standIn.releaseOne();
    }
    for (int row : {0, 1, 4})
        QTRY_VERIFY(inRow(row, u"rowPicture"_s)->isVisible());
    QCOMPARE(inRow(1, u"rowTitle"_s)->property("text").toString(), videos[1].title);
    QCOMPARE(inRow(1, u"rowSubtitle"_s)->property("text").toString(), u"2. Rick Astley · YouTube"_s);
    QCOMPARE(inRow(3, u"rowTitle"_s)->property("text").toString(), facebook);
    QCOMPARE(inRow(4, u"rowTitle"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    for (int row = 0; row < links.size(); ++row)
        QCOMPARE(harness.find(u"queueRow%1"_s.arg(row))->y(), places.at(row));
    harness.screenshot(u"queue-titles-en.png"_s);
    harness.state.langProvider().set(u"fr"_s);
    QTRY_COMPARE(harness.find(u"backLink"_s)->property("label").toString(), u"Accueil"_s);
    harness.screenshot(u"queue-titles-fr.png"_s);

    for (auto it = links.crbegin(); it != links.crend(); ++it)
        harness.state.recentProvider().add(*it);
    harness.app.router()->go(Router::Route::History);
    QTRY_VERIFY(harness.find(u"linkTile5"_s));
    harness.waitForScreens();
    QTRY_VERIFY(AppHarness::findItem(harness.find(u"linkTile1"_s), u"rowPicture"_s)->isVisible());
    QCOMPARE(AppHarness::findItem(harness.find(u"linkTile1"_s), u"tileByline"_s)->property("text").toString(),
             u"quill.walks · TikTok"_s);
    harness.screenshot(u"history-titles-fr.png"_s);
    harness.state.langProvider().set(u"en"_s);
    QTRY_COMPARE(harness.find(u"backLink"_s)->property("label").toString(), u"Home"_s);
    harness.screenshot(u"history-titles-en.png"_s);

    // Home's recent rows are the same rows; switched off, they are as they always were.
    harness.app.router()->go(Router::Route::Home);
    QTRY_COMPARE(harness.screen()->objectName(), u"homeScreen"_s);
    const auto recentTile = [&](const QString &name) {
        return AppHarness::findItem(harness.find(u"linkTile2"_s), name);
    };
    QTRY_VERIFY(recentTile(u"rowPicture"_s)->isVisible());
    QCOMPARE(recentTile(u"tileTitle"_s)->property("text").toString(), videos[1].title);
    harness.state.detailsProvider().setEnabled(false);
    QTRY_COMPARE(recentTile(u"tileTitle"_s)->property("text").toString(), youTube);
    QCOMPARE(recentTile(u"tileByline"_s)->property("text").toString(), u"YouTube"_s);
    QVERIFY(!recentTile(u"rowPicture"_s)->isVisible());
}

QTEST_MAIN(TestDetails)
#include "tst_details.moc"
