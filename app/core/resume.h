#pragma once

#include "core/links.h"

#include <optional>

// Where a video that was left at `position` seconds of its `duration` starts when it is played
// again: that place for a video longer than two minutes left after its first 30 seconds and
// before its last 5 % (at least its last 20 seconds); nothing, so from its beginning, for any
// other. A live stream, and a link that carries its own start time, never resume.
std::optional<double> resumePlace(const ParsedLink &link, double position, double duration);
