#include "shell/running_app.h"

#include "bridges/ads.h"
#include "bridges/widgets_bridge.h"
#include "links/details_cache.h"
#include "core/build_settings.h"
#include "notify/notify.h"
#include "player/app_pip.h"
#include "player/web_engine_warm_up.h"
#include "platform/shared_texts.h"
#include "platform/url_opener.h"
#include "shell/main_window.h"
#include "shell/quillmoor_app.h"
#include "state/router.h"
#include "state/state.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QQuickWindow>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// <base>/oembed, or none when the build sets no base.
QUrl oembedEndpoint(const char *base)
{
    return *base ? QUrl(QString::fromUtf8(base) + u"/oembed"_s) : QUrl();
}

// The build's public bases, else the built-in service's.
Endpoints builtEndpoints(const QuillmoorService &service)
{
    const QString resolverBase = QString::fromUtf8(resolverBaseSetting);
    const QString playerBase = QString::fromUtf8(playerBaseSetting);
    return {
        QUrl((resolverBase.isEmpty() ? service.baseUrl().toString() : resolverBase)
             + u"/resolve_link"_s),
        playerBase.isEmpty() ? service.baseUrl() : QUrl(playerBase),
        QUrl(QString::fromUtf8(websiteBaseSetting)),
        oembedEndpoint(youTubeOEmbedBaseSetting),
        oembedEndpoint(tikTokOEmbedBaseSetting),
    };
}

// Reads the system's fonts into the font database. Run on a thread of its own from the start's
// first step, on the other core, while this thread goes on: the web engine's start and the
// window's first screens need the fonts, and would read them here. The database may be used
// from any thread and keeps what it read; a thread that needs it meanwhile waits for it.
void loadFonts()
{
    QFontDatabase::families();
}

} // namespace

RunningApp::RunningApp(const LaunchRequest &request)
    : m_fontLoading(loadFonts),
      m_prefs(PreferenceStore::defaultPath()),
      m_service(ResolveUpstream{}, QuillmoorService::Access::appOnly),
      m_windowMemory(WindowMemory::defaultPath())
{
    configureWebEngine();
    m_prefs.open();
    m_state = std::make_unique<StateContainer>(m_prefs);
    m_service.listen();
    m_root = std::make_unique<QuillmoorApp>(*m_state, m_clipboard, Notify::instance(),
                                            WidgetsBridge::instance(), openWebPage,
                                            builtEndpoints(m_service),
                                            DetailsCache::defaultFolder());
    m_shared = std::make_unique<SharedTexts>(
        m_root->channels().channel(ShareInbox::channelName, MethodChannelHub::Side::native));
    QObject::connect(m_root.get(), &QuillmoorApp::dropped, m_root.get(),
                     [this](const QStringList &texts) { m_shared->arrive(texts); });
    QObject::connect(&m_engine, &QQmlApplicationEngine::objectCreationFailed, qApp,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    take(request);
    m_root->startInbox();
    // Links on the command line play at once: the web engine starts now, holding this thread
    // while its helper processes start, and their player with it, whose page loads while the
    // window's QML loads. The player is the window's first screen (the home screen under it
    // made only once gone back to).
    const bool links = !request.texts.isEmpty();
    prepareEngine(m_engine, *m_root);
    if (links)
        m_root->startPlayer(m_engine);
    loadMainWindow(m_engine, *m_root,
                   Router::screenFor(links ? Router::Route::Player : m_root->router()->top()),
                   [this](QQuickWindow *window) {
                       m_window = window;
                       m_windowMade = true;
                       if (window)
                           m_windowMemory.restoreAndShow(window);
                       for (const auto &then : std::exchange(m_whenWindowMade, {}))
                           then(window);
                   });
    // The picture-in-picture player's place is kept with the window's.
    AppPip &pip = *m_root->pip();
    pip.rememberedPlace = [this] { return m_windowMemory.pictureInPicturePlace(); };
    QObject::connect(&pip, &AppPip::inPipChanged, &pip,
                     [this](bool inPip) { m_windowMemory.setPictureInPicture(inPip); });
    // Media keys and the desktop's sound menu; without a session bus the app goes without.
    m_mpris = std::make_unique<MprisService>(m_root->mediaControls(), QDBusConnection::sessionBus(),
                                             u"quillmoor"_s, QString::fromLatin1(appId));
    if (!m_mpris->start())
        qWarning().noquote() << u"quillmoor: media controls: %1"_s.arg(m_mpris->errorString());
    m_screenSaver = std::make_unique<ScreenSaverInhibitor>(m_root->mediaControls(),
                                                           QDBusConnection::sessionBus());
    initAds();
}

RunningApp::~RunningApp() = default;

void RunningApp::whenWindowMade(std::function<void(QQuickWindow *)> then)
{
    if (m_windowMade)
        then(m_window);
    else
        m_whenWindowMade.push_back(std::move(then));
}

QQuickWindow *RunningApp::waitForWindow()
{
    if (!m_windowMade) {
        QEventLoop loop;
        whenWindowMade([&loop](QQuickWindow *) { loop.quit(); });
        loop.exec();
    }
    return m_window;
}

void RunningApp::receive(const LaunchRequest &request)
{
    m_root->bringWindowForward(request.activation);
    take(request);
}

void RunningApp::take(const LaunchRequest &request)
{
    if (!request.texts.isEmpty())
        m_shared->arrive(request.texts);
    if (!request.screen.isEmpty())
        m_root->router()->open(request.screen);
}
