#pragma once

#include "notify.h"

#include <memory>

// Notifications with no session bus at all: every operation completes without effect and
// permission is refused. For tests of screens that only need the calls to go through.
inline std::unique_ptr<Notify> notifyWithoutBus(const QString &dataDir)
{
    return std::make_unique<Notify>(
        QDBusConnection(QStringLiteral("none")), [] { return QDateTime::currentDateTimeUtc(); },
        [] { return QByteArray("Europe/Paris"); }, dataDir);
}
