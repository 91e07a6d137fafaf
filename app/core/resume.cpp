#include "core/resume.h"

#include <algorithm>
#include <cmath>

std::optional<double> resumePlace(const ParsedLink &link, double position, double duration)
{
    constexpr double shortest = 120;  // seconds: a shorter video starts over
    constexpr double beginning = 30;
    constexpr double endShare = 0.05;
    constexpr double endAtLeast = 20;
    if (link.live || linkStartTime(link) || !std::isfinite(position) || !std::isfinite(duration)
        || duration <= shortest || position < beginning
        || position > duration - std::max(duration * endShare, endAtLeast))
        return std::nullopt;
    return position;
}
