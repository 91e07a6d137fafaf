#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The control interface of one embedded player (see PlayerView). Both commands are sent
// without waiting and never fail: a page that is not ready, or a view that is gone, simply
// does nothing with them. Call them on the UI thread.
class PlayerHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed out by PlayerView through its ready signal")

public:
    using QObject::QObject;

    Q_INVOKABLE virtual void play() = 0;   // start or resume playback
    Q_INVOKABLE virtual void pause() = 0;
};
