#pragma once

#include <functional>

class QQmlApplicationEngine;
class QQuickWindow;
class QUrl;
class QuillmoorApp;

// Readies `engine` for the app's QML: the Material style, the app's QML module, and `root` as
// the views' `App`.
void prepareEngine(QQmlApplicationEngine &engine, QuillmoorApp &root);

// Loads the main window into `engine` (readied as prepareEngine does) without holding this
// thread: its QML, and that of `firstScreen`, the screen it opens on, load on the engine's
// loader thread while this thread runs its events (a player started with the app loads its
// page meanwhile). Then makes the window, has `root` watch it, and calls `made` with it, to show
// it; with null when the window failed to load.
void loadMainWindow(QQmlApplicationEngine &engine, QuillmoorApp &root, const QUrl &firstScreen,
                    std::function<void(QQuickWindow *)> made);
