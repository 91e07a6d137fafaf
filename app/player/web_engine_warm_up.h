#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>

class QQmlEngine;
class QQuickWindow;

// How the app runs the web engine; call it before the engine starts. Every page of one site
// shares one renderer process, so that a player page joins the spare page's renderer instead
// of starting its own. The engine is no media player of its own on the desktop: the app is
// (MPRIS), and a second player for the same video beside it is one that media keys, the sound
// menu and playerctl may pick instead.
void configureWebEngine();

// The Chromium the web engine is built on and the Chromium release whose security fixes it
// carries, as the engine says: "102.0.5005.177" and "108.0.5359.94". Asking starts nothing.
struct WebEngineVersion {
    QString chromium;
    QString securityPatches;
};
WebEngineVersion webEngineVersion();

// Readies the web engine before the first player needs it, so that the first Play waits for
// nothing that the later ones don't. The engine's own start holds the UI thread while its
// helper processes start; a run's first page then starts a renderer, readies the drawing of
// web content and starts the media pipeline, and the first player screen loads its QML.
// Warming starts the engine and opens a spare page: the player page that readies media
// playback (see warmingPlayerPage) in a web view of one pixel under the window's screens, kept
// for the run, so that every player page finds a renderer running, its files cached, the
// drawing and the media pipeline ready. It also loads the player screen's QML (on the QML
// engine's loader thread), kept loaded for the run.
//
// A request warms after the window's next frame, never before it: neither the window's first
// frames nor the one that shows the keystroke that asked waits for the engine.
//
// Links on the command line play whatever happens: then the engine starts with the app, and
// the first link's player with it (startPlayer), before the window is made. The player screen
// that opens on that page shows it, so that the page's renderer, its files and its script have
// loaded while the window's QML did.
class WebEngineWarmUp : public QObject {
    Q_OBJECT

public:
    // `playerBase` as for playerPageUrl().
    explicit WebEngineWarmUp(QUrl playerBase, QObject *parent = nullptr);
    ~WebEngineWarmUp() override;

    // The window whose frames requests wait for and under whose screens the spare page lies,
    // once it has made its screens.
    void setWindow(QQuickWindow *window);
    // Warms after the window's next frame (the first after setWindow, when asked before it).
    // Only the first request counts.
    void request();
    // Requests once typing has paused, each call starting the pause over: the engine's start
    // holds the UI thread, and the keys typed meanwhile would wait for it.
    void requestAfterTyping();
    // Starts the engine now: a player is about to be made anyway, which opens its own page.
    void startEngine();
    // Starts the engine and a player on `pageUrl` (a PlayerView made in `engine`, held, in no
    // window yet), when there is a page: its page loads while the window's QML loads, and the
    // player screen that opens on that page takes it (takeStartedPlayer).
    void startPlayer(QQmlEngine &engine, const QUrl &pageUrl);
    // The player started on `pageUrl`, now the caller's; none when none was started or it was
    // started on another page, and is then closed.
    QQuickItem *takeStartedPlayer(const QUrl &pageUrl);
    // Whether a player started with the app waits for its screen.
    bool hasStartedPlayer() const { return m_startedPlayer; }

private:
    void openAfterNextFrame();
    void openSparePage();

    QUrl m_playerBase;
    QPointer<QQuickWindow> m_window;
    bool m_requested = false;
    QTimer m_typingPause;
    QPointer<QQuickItem> m_sparePage;
    QPointer<QQuickItem> m_startedPlayer;
};
