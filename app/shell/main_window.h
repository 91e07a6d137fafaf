#pragma once

class QQmlApplicationEngine;
class QQuickWindow;
class QuillmoorApp;

// Loads the main window into `engine`, in the app's Material dark style, with `root` as the
// views' `App`, and has the root watch it. The window, or nothing when it failed to load.
QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, QuillmoorApp &root);
