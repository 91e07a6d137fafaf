#include "core/capabilities.h"

Capabilities capabilitiesFor(const ParsedLink &link)
{
    // No player here can go picture in picture, play in the background or show lock-screen
    // controls. A TikTok live page cannot seek, and TikTok's embed player has no speed.
    switch (link.platform) {
    case Platform::tiktok: return {.seek = !link.live};
    case Platform::youtube:
    case Platform::genericVideo: return {.seek = true, .speed = true};
    case Platform::meta:
    case Platform::unknown: break;
    }
    return {};
}
