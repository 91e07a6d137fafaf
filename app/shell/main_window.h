#pragma once

#include <functional>

class QQmlApplicationEngine;
class QQuickWindow;
class QWindow;
class QuillmoorApp;

// Loads the main window into `engine`, in the app's Material dark style, with `root` as the
// views' `App`, has the root watch it, and shows it through `show` (by default as it is). The
// window, or nothing when it failed to load.
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, QuillmoorApp &root,
                             const std::function<void(QWindow *)> &show = {});
