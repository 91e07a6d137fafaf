#include "support/notify_without_bus.h"

using namespace Qt::StringLiterals;

std::unique_ptr<Notify> notifyWithoutBus(const QString &dataDir)
{
    return std::make_unique<Notify>(
        QDBusConnection(u"none"_s), [] { return QDateTime::currentDateTimeUtc(); },
        [] { return QByteArray("Europe/Paris"); }, dataDir);
}
