#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The control interface of one embedded player (see PlayerView). Every command is sent
// without waiting and never fails: a page that is not ready, a player that cannot do it, or a
// view that is gone, simply does nothing with it. Call them on the UI thread.
class PlayerHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out by PlayerView through its ready signal")

public:
    using QObject::QObject;

    Q_INVOKABLE virtual void play() = 0;   // start or resume playback
    Q_INVOKABLE virtual void pause() = 0;
    Q_INVOKABLE virtual void seekBy(int seconds) = 0;  // back when negative
    Q_INVOKABLE virtual void seekTo(double seconds) = 0;
    // Plays at `rate` times the normal speed (the nearest the player offers).
    Q_INVOKABLE virtual void setRate(double rate) = 0;
    Q_INVOKABLE virtual void toggleMute() = 0;
};
