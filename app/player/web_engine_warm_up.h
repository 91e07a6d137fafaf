#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QQmlEngine;
class QQuickWindow;

// Starts the web engine before the first player needs it, so that the first Play waits for
// nothing that the later ones don't: the engine's own start holds the UI thread while its
// helper processes start, and a run's first page starts a renderer. Warming starts the engine,
// then has a hidden view load the player page's address once (which readies a renderer for the
// next page and caches the page's files); the view goes once loaded.
//
// A request warms after the window's next frame, never before it: neither the window's first
// frame nor the one that shows the keystroke that asked waits for the engine.
class WebEngineWarmUp : public QObject {
    Q_OBJECT

public:
    // `playerBase` as for playerPageUrl().
    explicit WebEngineWarmUp(QUrl playerBase, QObject *parent = nullptr);

    // The window whose frames requests wait for; its QML engine makes the hidden view.
    void setWindow(QQuickWindow *window);
    // Warms after the window's next frame (its first, when it has none yet). Only the first
    // request counts.
    void request();
    // Warms now, with views made by `engine`: a player is about to be shown anyway.
    void warmNow(QQmlEngine &engine);
    bool warmed() const { return m_warmed; }

private slots:
    void viewLoadingChanged();

private:
    void warmAfterNextFrame();

    QUrl m_playerBase;
    QPointer<QQuickWindow> m_window;
    bool m_requested = false;
    bool m_warmed = false;
    QPointer<QObject> m_view;  // the hidden view, until its load is over
};
