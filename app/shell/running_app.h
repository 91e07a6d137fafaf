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
#include <memory>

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

    QQuickWindow *window() const { return m_window; }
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
};
