#pragma once

#include "core/links.h"

// Which playback features work for a link on this desktop.
struct Capabilities {
    bool pip = false;    // picture in picture
    bool audio = false;  // background audio
    bool lock = false;   // lock-screen controls
    bool seek = false;   // moving the position within the video
    bool speed = false;  // playing faster or slower
    bool operator==(const Capabilities &) const = default;
};

Capabilities capabilitiesFor(const ParsedLink &link);
