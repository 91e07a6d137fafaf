#pragma once

#include "notify/notify.h"

#include <memory>

// Notifications with no session bus at all: every operation completes without effect and
// permission is refused. For tests of screens that only need the calls to go through.
std::unique_ptr<Notify> notifyWithoutBus(const QString &dataDir);
