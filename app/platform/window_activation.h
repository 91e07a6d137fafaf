#pragma once

#include "platform/launch_request.h"

class QWindow;

// Asks for `window` to come to the front and take the focus, with what the desktop gave to
// show that the user asked for it (`token`): compositors and window managers that prevent focus
// stealing let a window through with it, and only flash it without.
//   Wayland  the xdg-activation token goes with Qt's activation request (xdg_activation_v1);
//            without one, a window that has the focus lets Qt ask for a token, and any other
//            asks for a token of the app's own (see ownActivationToken).
//   X11      the window carries the startup id (_NET_STARTUP_ID) and asks for the focus
//            (_NET_ACTIVE_WINDOW) with the time the user acted, the id's _TIME part; the
//            startup the launcher announced is told complete, so its busy cursor stops.
void activateWindow(QWindow &window, const ActivationToken &token);

// The activation token a desktop service gave in one text (a notification server's, say): an
// xdg-activation token under Wayland, a startup id under X11.
ActivationToken desktopActivationToken(const QString &token);
