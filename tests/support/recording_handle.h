/*
 * Turns playback commands into text, the name first and then any argument, so that a test can
 * compare a whole sequence as one string list.
 */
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
    // A whole number prints without decimals: 60.0 gives "seekTo 60", 1.5 gives "seekTo 1.5".
    void seekTo(double seconds) override { commands.append(QStringLiteral("seekTo %1").arg(seconds)); }
    void setRate(double rate) override { commands.append(QStringLiteral("setRate %1").arg(rate)); }
    void toggleMute() override { commands.append(QStringLiteral("toggleMute")); }
};
