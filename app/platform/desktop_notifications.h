#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QCoro/QCoroTask>
#include <optional>

// The notification server of a freedesktop desktop (org.freedesktop.Notifications: GNOME Shell,
// KDE Plasma, dunst, mako, xfce4-notifyd, ...) as reached over D-Bus. It speaks in the
// server's notification ids; nothing here throws, a failed call is an empty answer.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifications(QDBusConnection bus, QObject *parent = nullptr);

    // Whether a notification server answers on the bus now.
    QCoro::Task<bool> serverAnswers();
    // Shows a notification, in place of the one with id `replacesId` when that is not 0, with a
    // default action so that clicking it is reported. The server's id for it, or nothing when
    // the server did not take it.
    QCoro::Task<std::optional<uint>> show(uint replacesId, QString title, QString body);
    QCoro::Task<> close(uint id);

signals:
    // The user clicked (invoked the default action of) notification `id`. Servers that follow
    // the user's action with an activation token (an xdg-activation token on Wayland, a startup
    // id on X11) give it first; else it is empty.
    void clicked(uint id, const QString &activationToken);
    // Notification `id` is gone: expired, dismissed or closed.
    void closed(uint id);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);
    void onActivationToken(uint id, const QString &token);

private:
    QCoro::Task<QDBusMessage> call(QString method, QVariantList arguments);

    QDBusConnection m_bus;
    QHash<uint, QString> m_activationTokens;  // given before their click, by notification
};
