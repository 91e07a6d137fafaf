#pragma once

#include "platform/media_controls.h"

#include <QDBusConnection>
#include <QObject>
#include <optional>

// Keeps the screen awake while the player plays: the desktop's screensaver service
// (org.freedesktop.ScreenSaver, as GNOME, KDE and Xfce offer it) is asked to hold off while the
// media controls say "playing", and released on pause, at the end, when the player goes and
// when the app quits. Without the service nothing happens.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    ScreenSaverInhibitor(MediaControls &controls, QDBusConnection bus, QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    bool inhibiting() const { return m_cookie.has_value(); }

private:
    void follow();
    void inhibit();
    void release();

    MediaControls &m_controls;
    QDBusConnection m_bus;
    bool m_wanted = false;
    bool m_asking = false;        // an Inhibit call is on its way
    std::optional<uint> m_cookie; // the service's token for the inhibition held
};
