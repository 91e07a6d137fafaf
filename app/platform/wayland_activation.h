#pragma once

#include <QString>
#include <chrono>

// An xdg-activation token of the app's own, asked of the Wayland compositor on a connection of
// the app's own (a token belongs to the compositor, not to a connection): what a window that
// does not have the focus needs to ask for it when the desktop gave it no token, such as a
// notification server that sends none with a click. Whether the window then comes forward is
// the compositor's to decide. Empty outside Wayland, and when no token came within `patience`.
QString ownActivationToken(const QString &appId, std::chrono::milliseconds patience);
