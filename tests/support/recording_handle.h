#pragma once

#include "player/player_handle.h"

#include <QStringList>

// A play handle that records the commands it is given, in order.
class RecordingHandle : public PlayerHandle {
public:
    QStringList commands;
    void play() override { commands.append(QStringLiteral("play")); }
    void pause() override { commands.append(QStringLiteral("pause")); }
    void seekBy(int seconds) override { commands.append(QStringLiteral("seekBy %1").arg(seconds)); }
    void toggleMute() override { commands.append(QStringLiteral("toggleMute")); }
};
