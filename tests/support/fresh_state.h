#pragma once

#include "platform/preference_store.h"
#include "state/state.h"

#include <QTemporaryDir>

// The app's state over an empty preference store in a temporary folder, on an English system.
struct FreshState {
    FreshState();

    QTemporaryDir dir;
    PreferenceStore prefs;
    StateContainer state;
};
