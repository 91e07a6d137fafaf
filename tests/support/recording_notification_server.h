#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

// A notification server for tests: it owns org.freedesktop.Notifications on a connection of its
// own to the session bus, answers as the freedesktop protocol says, and records every call. It
// can also act as the user would, clicking or dismissing a notification.
class RecordingNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        QString appName;
        uint replacesId;
        QString icon;
        QString title;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
        uint id; // the id the server answered, 0 when it refused
    };

    // Registers on the bus; `registered()` says whether that worked.
    RecordingNotificationServer();
    ~RecordingNotificationServer() override;

    bool registered() const { return m_registered; }

    QList<Notice> posted;          // every Notify call, in order
    QList<uint> closed;            // every CloseNotification call, in order
    int informationRequests = 0;   // GetServerInformation calls
    QSet<uint> shown;              // notifications on screen now
    bool refusing = false;         // answer Notify and CloseNotification with an error
    bool holdingInformation = false; // keep GetServerInformation callers waiting

    // Answers the GetServerInformation calls held so far.
    void releaseInformation();

    // Invokes the notification's default action, or `action`, after giving the activation
    // token "token-<id>" for it, as servers do for the user's clicks.
    void click(uint id);
    void click(uint id, const QString &action);
    void dismiss(uint id);

public slots: // the D-Bus methods
    QStringList GetCapabilities();
    QString GetServerInformation(QString &vendor, QString &version, QString &protocolVersion);
    uint Notify(const QString &appName, uint replacesId, const QString &icon,
                const QString &title, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);

signals: // the D-Bus signals
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString &actionKey);
    void ActivationToken(uint id, const QString &activationToken);

private:
    QDBusConnection m_bus;
    QList<QDBusMessage> m_heldInformation;
    bool m_registered = false;
    uint m_lastId = 40; // far from the app's own ids 1 and 2, so that mixing them up shows
};
