#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one place that knows whether the player is shown picture-in-picture. No window system
// this app runs on offers it, so the flag stays false and requests have no effect; the player
// still states when picture in picture would be wanted, so a platform that has it plugs in here.
class AppPip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppPip is owned by the application")
    Q_PROPERTY(bool inPip READ inPip NOTIFY inPipChanged)

public:
    using QObject::QObject;

    bool inPip() const { return false; }

    // Picture in picture may start by itself when `enabled`; `portrait` for tall videos.
    Q_INVOKABLE void setAutoPip(bool enabled, bool portrait = false);

signals:
    void inPipChanged(bool inPip);
};
