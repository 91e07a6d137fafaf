#include "recording_notification_server.h"

#include <QDBusConnectionInterface>
#include <QDBusError>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");

// Reasons of NotificationClosed.
constexpr uint dismissedByUser = 2;
constexpr uint closedByCall = 3;

QString connectionName()
{
    static int count = 0;
    return QStringLiteral("recording-notification-server-%1").arg(++count);
}

} // namespace

RecordingNotificationServer::RecordingNotificationServer()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName()))
{
    m_registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                        QDBusConnection::ExportAllSlots
                                            | QDBusConnection::ExportAllSignals)
                   && m_bus.registerService(service);
}

RecordingNotificationServer::~RecordingNotificationServer()
{
    m_bus.unregisterService(service);
    QDBusConnection::disconnectFromBus(m_bus.name());
}

void RecordingNotificationServer::click(uint id, const QString &action)
{
    emit ActionInvoked(id, action);
}

void RecordingNotificationServer::dismiss(uint id)
{
    shown.remove(id);
    emit NotificationClosed(id, dismissedByUser);
}

void RecordingNotificationServer::releaseInformation()
{
    holdingInformation = false;
    for (const QDBusMessage &call : std::as_const(m_heldInformation)) {
        m_bus.send(call.createReply({QStringLiteral("recording-notification-server"),
                                     QStringLiteral("Quillmoor tests"), QStringLiteral("1"),
                                     QStringLiteral("1.2")}));
    }
    m_heldInformation.clear();
}

QStringList RecordingNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

QString RecordingNotificationServer::GetServerInformation(QString &vendor, QString &version,
                                                          QString &protocolVersion)
{
    ++informationRequests;
    if (holdingInformation) {
        setDelayedReply(true);
        m_heldInformation.append(message());
        return {};
    }
    vendor = QStringLiteral("Quillmoor tests");
    version = QStringLiteral("1");
    protocolVersion = QStringLiteral("1.2");
    return QStringLiteral("recording-notification-server");
}

uint RecordingNotificationServer::Notify(const QString &appName, uint replacesId,
                                         const QString &icon, const QString &title,
                                         const QString &body, const QStringList &actions,
                                         const QVariantMap &hints, int expireTimeout)
{
    uint id = 0;
    if (refusing) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
    } else {
        id = shown.contains(replacesId) ? replacesId : ++m_lastId;
        shown.insert(id);
    }
    posted.append({appName, replacesId, icon, title, body, actions, hints, expireTimeout, id});
    return id;
}

void RecordingNotificationServer::CloseNotification(uint id)
{
    closed.append(id);
    if (refusing)
        sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
    else if (shown.remove(id))
        emit NotificationClosed(id, closedByCall);
}
