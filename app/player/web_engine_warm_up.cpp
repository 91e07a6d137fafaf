#include "player/web_engine_warm_up.h"

#include "player/player_view_io.h"
#include "state/router.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QQuickWindow>
#include <utility>

namespace {

// `flags` (Chromium's command line) with `flag`, unless it has it already.
QByteArrayList withFlag(QByteArrayList flags, const QByteArray &flag)
{
    if (!flags.contains(flag))
        flags.append(flag);
    return flags;
}

// `flags` with `feature` turned off: one --disable-features list, which the engine adds to its
// own (a second list would replace the first).
QByteArrayList withFeatureOff(QByteArrayList flags, const QByteArray &feature)
{
    const QByteArray option = "--disable-features=";
    for (QByteArray &flag : flags) {
        if (flag.startsWith(option)) {
            if (!flag.sliced(option.size()).split(',').contains(feature))
                flag += ',' + feature;
            return flags;
        }
    }
    flags.append(option + feature);
    return flags;
}

} // namespace

WebEngineVersion webEngineVersion()
{
    return {QString::fromLatin1(qWebEngineChromiumVersion()),
            QString::fromLatin1(qWebEngineChromiumSecurityPatchVersion())};
}

void configureWebEngine()
{
    QByteArrayList flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    flags.removeAll(QByteArray());
    flags = withFlag(flags, "--process-per-site");
    // Its media keys and its own MPRIS player ("chromium.instance<pid>").
    flags = withFeatureOff(flags, "HardwareMediaKeyHandling");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' '));
}

WebEngineWarmUp::WebEngineWarmUp(QUrl playerBase, QObject *parent)
    : QObject(parent), m_playerBase(std::move(playerBase))
{
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(700);
    connect(&m_typingPause, &QTimer::timeout, this, &WebEngineWarmUp::request);
}

WebEngineWarmUp::~WebEngineWarmUp()
{
    delete m_sparePage;
    delete m_startedPlayer;
}

void WebEngineWarmUp::setWindow(QQuickWindow *window)
{
    m_window = window;
    if (m_requested)
        openAfterNextFrame();
}

void WebEngineWarmUp::request()
{
    if (!std::exchange(m_requested, true) && m_window)
        openAfterNextFrame();
}

void WebEngineWarmUp::openAfterNextFrame()
{
    // Queued: frameSwapped comes from the render thread, and the engine starts on this one.
    connect(m_window, &QQuickWindow::frameSwapped, this, &WebEngineWarmUp::openSparePage,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_window->update();
}

void WebEngineWarmUp::requestAfterTyping()
{
    if (!m_requested)
        m_typingPause.start();
}

void WebEngineWarmUp::startEngine()
{
    // The default profile is the one every view uses; making it starts the engine.
    QQuickWebEngineProfile::defaultProfile();
}

void WebEngineWarmUp::startPlayer(QQmlEngine &engine, const QUrl &pageUrl)
{
    startEngine();
    if (pageUrl.isEmpty() || m_startedPlayer)
        return;
    QQmlComponent component(&engine);
    component.setData("import Quillmoor\nPlayerView {}", QUrl());
    auto *view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("pageUrl"), pageUrl}, {QStringLiteral("held"), true}}));
    if (!view) {
        // The player screen makes its own.
        qWarning().noquote() << "quillmoor: the player started with the app:"
                             << component.errorString();
        return;
    }
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    m_startedPlayer = view;
}

QQuickItem *WebEngineWarmUp::takeStartedPlayer(const QUrl &pageUrl)
{
    if (m_startedPlayer && m_startedPlayer->property("pageUrl").toUrl() == pageUrl)
        return std::exchange(m_startedPlayer, nullptr);
    delete m_startedPlayer;
    return nullptr;
}

void WebEngineWarmUp::openSparePage()
{
    QQmlEngine *engine = m_window ? qmlEngine(m_window) : nullptr;
    if (!engine || m_sparePage)
        return;
    startEngine();
    // Under everything and out of reach of the pointer, the keyboard and screen readers; it is
    // drawn (one pixel), which readies the engine's drawing for the first player.
    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport QtWebEngine\n"
                      "WebEngineView { width: 1; height: 1; z: -1; enabled: false;"
                      " Accessible.ignored: true }",
                      QUrl());
    auto *page = qobject_cast<QQuickItem *>(component.create());
    if (!page)
        return;
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    page->setParent(m_window->contentItem());
    page->setParentItem(m_window->contentItem());
    page->setProperty("url", warmingPlayerPage(m_playerBase));
    m_sparePage = page;
    // Kept, with what it loaded, for the engine's run.
    new QQmlComponent(engine, Router::screenFor(Router::Route::Player), QQmlComponent::Asynchronous,
                      engine);
}
