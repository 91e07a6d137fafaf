#pragma once

#include "platform/preference_store.h"
#include "state.h"

#include <QTemporaryDir>

// The app's state over an empty preference store in a temporary folder, on an English system.
struct FreshState {
    QTemporaryDir dir;
    PreferenceStore prefs{dir.filePath(QStringLiteral("preferences.json"))};
    StateContainer state{prefs, QLocale(QStringLiteral("en_US"))};
};
