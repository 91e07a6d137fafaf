#include "platform/desktop_notifications.h"

#include "core/build_settings.h"

#include <QDBusPendingCallWatcher>
#include <QCoro/QCoroSignal>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.Notifications"_s;
const QString objectPath = u"/org/freedesktop/Notifications"_s;
const QString interface = service;
// The action servers report when the notification itself is clicked.
const QString defaultAction = u"default"_s;

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // Connected by service name, not by the current owner, so that a server that starts (or is
    // replaced) after the app still reaches us.
    m_bus.connect(service, objectPath, interface, u"ActionInvoked"_s, this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, objectPath, interface, u"NotificationClosed"_s, this,
                  SLOT(onNotificationClosed(uint, uint)));
    m_bus.connect(service, objectPath, interface, u"ActivationToken"_s, this,
                  SLOT(onActivationToken(uint, QString)));
}

QCoro::Task<QDBusMessage> DesktopNotifications::call(QString method, QVariantList arguments)
{
    // Without a session bus at all there is nobody to wait for.
    if (!m_bus.isConnected())
        co_return QDBusMessage::createError(QDBusError::Disconnected, u"no session bus"_s);
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    message.setArguments(arguments);
    // The watcher is our child: a reply arriving after we are gone resumes nothing.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    co_await qCoro(watcher, &QDBusPendingCallWatcher::finished);
    watcher->deleteLater();
    co_return watcher->reply();
}

QCoro::Task<bool> DesktopNotifications::serverAnswers()
{
    const QDBusMessage reply = co_await call(u"GetServerInformation"_s, {});
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<std::optional<uint>> DesktopNotifications::show(uint replacesId, QString title,
                                                            QString body)
{
    // The app's icon, and its desktop entry, by which desktops group the notices under the app
    // and open it from them.
    const QString entry = QString::fromLatin1(appId);
    const QVariantList arguments{
        QString::fromUtf8(appName), replacesId, entry /* icon name */, title, body,
        QStringList{defaultAction, QString() /* no label: clicking the notice is the action */},
        QVariantMap{{u"desktop-entry"_s, entry}}, -1 /* the server's own display time */};
    const QDBusMessage reply = co_await call(u"Notify"_s, arguments);
    const QVariantList answer = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || answer.size() != 1
        || answer.first().userType() != QMetaType::UInt)
        co_return std::nullopt;
    co_return answer.first().toUInt();
}

QCoro::Task<> DesktopNotifications::close(uint id)
{
    const QVariantList arguments{id};
    co_await call(u"CloseNotification"_s, arguments);
}

void DesktopNotifications::onActionInvoked(uint id, const QString &actionKey)
{
    const QString token = m_activationTokens.take(id);
    if (actionKey == defaultAction)
        emit clicked(id, token);
}

void DesktopNotifications::onActivationToken(uint id, const QString &token)
{
    m_activationTokens.insert(id, token);
}

void DesktopNotifications::onNotificationClosed(uint id, uint /* reason */)
{
    m_activationTokens.remove(id);
    emit closed(id);
}
