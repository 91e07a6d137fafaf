#include "core/links.h"
#include "player/player_view_io.h"
#include "service/quillmoor_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtWebEngineQuick>
#include <memory>

using namespace Qt::StringLiterals;

// The real player page, from the real QuillmoorService, in a real PlayerView, on a machine
// where nothing but loopback can be reached: the web engine resolves no other name, as without
// internet. The platforms' players are not stood in for: their frames and scripts fail to load
// as they do offline.
class TestPlayerOffline : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void anUnreachablePlatformIsToldAtOnce_data();
    void anUnreachablePlatformIsToldAtOnce();

private:
    QuillmoorService m_page;
    QQmlEngine m_engine;
};

namespace {

constexpr int loadTimeout = 30000;  // a cold web engine on a busy machine
// The page gives a player that never answers ten seconds; a player that cannot be reached is
// told well before.
constexpr qint64 atOnce = 5000;

// A PlayerView in a window of its own, and the events it told.
struct Player {
    Player(QQmlEngine &engine, const QUrl &pageUrl)
    {
        window.resize(320, 240);
        window.show();
        QQmlComponent component(&engine);
        component.setData("import Quillmoor\nPlayerView { anchors.fill: parent }", QUrl());
        view.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"pageUrl"_s, pageUrl}})));
        if (!view)
            qFatal("PlayerView: %s", qPrintable(component.errorString()));
        view->setParentItem(window.contentItem());
        events = std::make_unique<QSignalSpy>(view.get(), SIGNAL(event(QString)));
    }

    QStringList told() const
    {
        QStringList types;
        for (const QList<QVariant> &args : *events)
            types << args.first().toString();
        return types;
    }

    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    std::unique_ptr<QSignalSpy> events;
};

} // namespace

void TestPlayerOffline::initTestCase()
{
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    QVERIFY(m_page.listen());
    // The engine's first start is not what is timed.
    Player warm(m_engine, warmingPlayerPage(m_page.baseUrl()));
    QObject *view = nullptr;
    for (QObject *child : warm.view->children())
        view = child->inherits("QQuickWebEngineView") ? child : view;
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->property("loadProgress").toInt() == 100
                                 && !view->property("loading").toBool(),
                             loadTimeout);
}

void TestPlayerOffline::anUnreachablePlatformIsToldAtOnce_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("id");
    // TikTok's player is a frame, which the engine fills with its own error page.
    QTest::newRow("TikTok") << int(Platform::tiktok) << u"7312345678901234567"_s;
    // YouTube's starts with the script of its API.
    QTest::newRow("YouTube") << int(Platform::youtube) << u"dQw4w9WgXcQ"_s;
}

void TestPlayerOffline::anUnreachablePlatformIsToldAtOnce()
{
    QFETCH(int, platform);
    QFETCH(QString, id);
    QElapsedTimer clock;
    clock.start();
    Player player(m_engine, playerPageUrl(m_page.baseUrl(), {Platform(platform), QString(), id}));
    QTRY_VERIFY_WITH_TIMEOUT(!player.told().isEmpty(), loadTimeout);
    QVERIFY2(clock.elapsed() < atOnce, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(player.told(), QStringList{u"error:network"_s});
}

int main(int argc, char *argv[])
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"");
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TestPlayerOffline test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_offline.moc"
