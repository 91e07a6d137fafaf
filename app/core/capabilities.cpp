#include "core/capabilities.h"

Capabilities capabilitiesFor(const ParsedLink &link)
{
    // Every video the player plays can go picture in picture (a TikTok live page never reaches
    // the player) and seek; none plays in the background or shows lock-screen controls, and
    // TikTok's embed player has no speed.
    switch (link.platform) {
    case Platform::tiktok: return {.pip = !link.live, .seek = !link.live};
    case Platform::youtube:
    case Platform::genericVideo: return {.pip = true, .seek = true, .speed = true};
    case Platform::meta:
    case Platform::unknown: break;
    }
    return {};
}
