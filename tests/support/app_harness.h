#pragma once

#include "notify/notify.h"
#include "player/player_state.h"
#include "platform/preference_store.h"
#include "shell/quillmoor_app.h"
#include "state/state.h"
#include "support/fake_clipboard.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

// A preference store opened as the app opens it: before anything reads it.
struct OpenedStore : PreferenceStore {
    explicit OpenedStore(const QString &filePath) : PreferenceStore(filePath) { open(); }
};

// The whole app on a fresh preference store, an English system, a fake clipboard, no
// notification bus and pages opened nowhere (recorded in `opened`), its main window loaded and
// its screens made (after the window's first frame).
// Given the file of an earlier harness's preferences, it is the app started again.
struct AppHarness {
    explicit AppHarness(Endpoints endpoints = {}, const QString &preferences = {});

    QQuickWindow *window() const;
    // The top screen of the navigation stack.
    QQuickItem *screen() const;
    // The player screen's state, when the top screen is the player.
    PlayerState *player() const;
    // The player's page said its video plays, and nothing since said otherwise.
    bool videoPlays();
    // Returns once screens stopped sliding in and out.
    void waitForScreens() const;
    // Clicks the middle of `item`, once screens are in place.
    void click(QQuickItem *item) const;
    static void scrollIntoView(QQuickItem *item);
    // Saves a picture of the window in <build>/screenshots, once screens stopped sliding.
    void screenshot(const QString &name) const;
    // Saves a picture of the whole screen the window is on (nothing else is on it), there too.
    void screenshotOfScreen(const QString &name) const;

    // An item of the top screen, by object name, also among items that repeaters made.
    template <typename T = QQuickItem>
    T *find(const QString &objectName) const
    {
        return screen() ? qobject_cast<T *>(findItem(screen(), objectName)) : nullptr;
    }
    static QQuickItem *findItem(QQuickItem *item, const QString &objectName);

    QTemporaryDir dir;
    OpenedStore prefs;
    StateContainer state;
    FakeClipboard clipboard;
    std::unique_ptr<Notify> notify;
    QList<QUrl> opened;
    QuillmoorApp app;
    QQmlApplicationEngine engine;
};
