#pragma once

#include <functional>

class QQmlApplicationEngine;
class QQuickWindow;
class QUrl;
class QWindow;
class QuillmoorApp;

// Starts loading the main window's QML, and that of `firstScreen`, the screen it opens on, on
// `engine`'s loader thread, to be made by loadMainWindow and the window: this thread may do
// other work meanwhile. Optional; loadMainWindow loads what has not been.
void startLoadingMainWindow(QQmlApplicationEngine &engine, const QUrl &firstScreen);

// Loads the main window into `engine`, in the app's Material dark style, with `root` as the
// views' `App`, has the root watch it, and shows it through `show` (by default as it is). The
// window, or nothing when it failed to load.
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, QuillmoorApp &root,
                             const std::function<void(QWindow *)> &show = {});
