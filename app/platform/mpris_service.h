#pragma once

#include "platform/media_controls.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

// The app's player on the session bus as an MPRIS 2 media player
// (org.mpris.MediaPlayer2.<name> at /org/mpris/MediaPlayer2), as desktops, media keys and
// playerctl reach players: the root and player interfaces, their properties kept up to date
// with PropertiesChanged (the position excepted, which is read when asked, and told by Seeked
// when it jumps). The track list and volume are not offered.
class MprisService : public QObject {
    Q_OBJECT

public:
    // `name` completes the bus name; `desktopEntry` is the desktop file's id.
    MprisService(MediaControls &controls, QDBusConnection bus, QString name, QString desktopEntry,
                 QObject *parent = nullptr);
    ~MprisService() override;

    // Publishes the player; false, with errorString() saying why, when the bus refuses.
    bool start();
    QString errorString() const { return m_error; }

    // The values of the two interfaces' properties now, by name.
    QVariantMap rootProperties() const;
    QVariantMap playerProperties() const;

private:
    // Tells the bus which properties changed since it was last told.
    void announce();

    MediaControls &m_controls;
    QDBusConnection m_bus;
    QString m_serviceName;
    QString m_desktopEntry;
    QObject m_object;  // what the adaptors hang on: /org/mpris/MediaPlayer2
    QVariantMap m_announced;  // the player properties as last told
    QString m_error;
    bool m_started = false;
};
