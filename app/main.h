#pragma once

class QQmlApplicationEngine;

// Loads the app's main window into `engine`, in the app's Material dark style.
void loadMainWindow(QQmlApplicationEngine &engine);
