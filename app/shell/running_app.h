#pragma once

#include "platform/clipboard.h"
#include "platform/mpris_service.h"
#include "platform/screen_saver_inhibitor.h"
#include "platform/window_memory.h"
#include "platform/preference_store.h"
#include "service/quillmoor_service.h"
#include "platform/launch_request.h"

#include <QPointer>
#include <QQuickWindow>
#include <QQmlApplicationEngine>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QuillmoorApp;
class SharedTexts;
class StateContainer;

// The app as it runs, in start-up order: the preference store opened before anything else,
// the state cells around it, the platform layers, the built-in service when the build sets no
// public bases, the root, and the main window shown.
class RunningApp {
public:
    // `request` is what the command line of this start asked for.
    explicit RunningApp(const LaunchRequest &request = {});
    ~RunningApp();

    // The main window, made once its QML has loaded after the start (see loadMainWindow): null
    // until then, and when it failed to load.
    QQuickWindow *window() const { return m_window; }
    // Calls `then` with the main window once it is made, before its first frame (at once when
    // it is made already); with null when it failed to load.
    void whenWindowMade(std::function<void(QQuickWindow *)> then);
    // Runs this thread's events until the main window is made, if it is not yet; then window().
    // Its first frames may have been drawn by then.
    QQuickWindow *waitForWindow();
    QuillmoorApp &root() { return *m_root; }
    // Where the built-in service serves the player page and the resolver: its address and
    // this run's secret path, which only the app knows.
    QUrl serviceBase() const { return m_service.baseUrl(); }

    // A later start's request: the window comes forward, then the request is taken as a
    // start's is.
    void receive(const LaunchRequest &request);

private:
    // Shares the request's texts into the app and opens its screen.
    void take(const LaunchRequest &request);

    std::jthread m_fontLoading; // see loadFonts()
    PreferenceStore m_prefs;
    std::unique_ptr<StateContainer> m_state;
    SystemClipboard m_clipboard;
    QuillmoorService m_service;
    std::unique_ptr<QuillmoorApp> m_root;
    std::unique_ptr<SharedTexts> m_shared;
    std::unique_ptr<MprisService> m_mpris;
    std::unique_ptr<ScreenSaverInhibitor> m_screenSaver;
    WindowMemory m_windowMemory;
    QQmlApplicationEngine m_engine;
    QPointer<QQuickWindow> m_window;
    bool m_windowMade = false;
    std::vector<std::function<void(QQuickWindow *)>> m_whenWindowMade;
};
