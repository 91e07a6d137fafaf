/*
 * Answers desktop notification calls on the session bus while keeping the set of shown ids in step
 * with them. Calls arrive as slots of the exported object, and the signals emitted here leave
 * through the same export. Notify adds an id to the set; CloseNotification and dismiss() take it
 * out and announce the closing, each with its own reason.
 */
#include "support/recording_notification_server.h"

#include <QDBusConnectionInterface>
#include <QDBusError>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.Notifications"_s;

// Reasons of NotificationClosed.
constexpr uint dismissedByUser = 2;
constexpr uint closedByCall = 3;

// Qt hands back the existing connection when a name is already in use, so the counter gives each
// server its own.
QString connectionName()
{
    static int count = 0;
    return u"recording-notification-server-%1"_s.arg(++count);
}

} // namespace

RecordingNotificationServer::RecordingNotificationServer()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName()))
{
    // The object goes first, so that a client seeing the service name appear finds the object in
    // place.
    m_registered = m_bus.registerObject(u"/org/freedesktop/Notifications"_s, this,
                                        QDBusConnection::ExportAllSlots
                                            | QDBusConnection::ExportAllSignals)
                   && m_bus.registerService(service);
}

RecordingNotificationServer::~RecordingNotificationServer()
{
    m_bus.unregisterService(service);
    // Qt keeps named connections in a table of its own, where this one would otherwise outlive the
    // server.
    QDBusConnection::disconnectFromBus(m_bus.name());
}

void RecordingNotificationServer::click(uint id)
{
    click(id, u"default"_s);
}

void RecordingNotificationServer::click(uint id, const QString &action)
{
    emit ActivationToken(id, u"token-%1"_s.arg(id));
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
    // The return value comes first, then the out parameters in their declared order.
    for (const QDBusMessage &call : std::as_const(m_heldInformation)) {
        m_bus.send(call.createReply({u"recording-notification-server"_s,
                                     u"Quillmoor tests"_s, u"1"_s,
                                     u"1.2"_s}));
    }
    m_heldInformation.clear();
}

QStringList RecordingNotificationServer::GetCapabilities()
{
    return {u"actions"_s, u"body"_s};
}

QString RecordingNotificationServer::GetServerInformation(QString &vendor, QString &version,
                                                          QString &protocolVersion)
{
    ++informationRequests;
    if (holdingInformation) {
        // A delayed reply keeps Qt from sending the returned empty string; the stored message is
        // what the later reply is made from.
        setDelayedReply(true);
        m_heldInformation.append(message());
        return {};
    }
    vendor = u"Quillmoor tests"_s;
    version = u"1"_s;
    protocolVersion = u"1.2"_s;
    return u"recording-notification-server"_s;
}

uint RecordingNotificationServer::Notify(const QString &appName, uint replacesId,
                                         const QString &icon, const QString &title,
                                         const QString &body, const QStringList &actions,
                                         const QVariantMap &hints, int expireTimeout)
{
    uint id = 0;
    if (refusing) {
        // Sending an error also suppresses the normal reply, so the 0 returned below reaches only
        // the record.
        sendErrorReply(QDBusError::Failed, u"refused"_s);
    } else {
        // Only an id still shown is reused. The first notice gets 41; replacing 41 keeps 41 while
        // it is shown, but gives a new id once it has been closed.
        id = shown.contains(replacesId) ? replacesId : ++m_lastId;
        shown.insert(id);
    }
    posted.append({appName, replacesId, icon, title, body, actions, hints, expireTimeout, id});
    return id;
}

void RecordingNotificationServer::CloseNotification(uint id)
{
    // Refused calls are recorded too, but leave the shown set as it was. An id that is not shown
    // gets no signal.
    closed.append(id);
    if (refusing)
        sendErrorReply(QDBusError::Failed, u"refused"_s);
    else if (shown.remove(id))
        emit NotificationClosed(id, closedByCall);
}
