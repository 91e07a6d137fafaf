#pragma once

#include "platform/desktop_notifications.h"
#include "platform/weekly_schedule.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimeZone>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

// The app's one gateway to local notifications: the playback-paused notice (id 1) and the
// Sunday reminder (id 2), posted to the desktop's notification server. Callers pass titles and
// bodies already translated. No operation fails: without a notification server, or with a
// system zone that is not known, each does nothing and requestPermission() answers false;
// every later call but clearPaused() tries again to initialise.
class Notify : public QObject {
    Q_OBJECT

public:
    using Clock = WeeklySchedule::Clock;
    using ZoneId = std::function<QByteArray()>;

    static constexpr int pausedId = 1;
    static constexpr int weeklyId = 2;

    // `systemZoneId` names the local zone (an IANA id such as "Europe/Paris"); the weekly
    // reminder is kept in `dataDir`.
    Notify(QDBusConnection bus, Clock clock, ZoneId systemZoneId, const QString &dataDir,
           QObject *parent = nullptr);

    // The process's instance, made on first use with the session bus, the system clock and
    // zone, and the app's data folder; it is never destroyed.
    static Notify &instance();

    // The Sunday reminder's title and body, in the language shown.
    static QString weeklyTitle();
    static QString weeklyBody();

    // Finds the notification server and fixes the local zone; once that worked, does nothing.
    QCoro::Task<> init();
    // Shows the paused notice, in place of the one shown before.
    QCoro::Task<> pausedNow(QString title, QString body);
    // Removes the paused notice. Does nothing before init() has succeeded.
    QCoro::Task<> clearPaused();
    // Cancels the Sunday reminder (also removing one on screen) and, when `enabled`, schedules
    // it for every Sunday at 18:00 local time.
    QCoro::Task<> weekly(bool enabled, QString title, QString body);
    // Desktops ask no permission to notify: granted once a notification server is found.
    QCoro::Task<bool> requestPermission();

    bool ready() const { return m_ready; }
    // When the Sunday reminder is next posted; nothing when it is off.
    std::optional<QDateTime> weeklyDue() const { return m_weekly.next(); }

    // Run when the user clicks a notification of the app (pausedId or weeklyId), with the
    // activation token the server gave for the click (empty when none).
    std::function<void(int id, const QString &activationToken)> onNotificationTap;

signals:
    // The turn of takeTurn() is free again.
    void turnFree();

private:
    // Waits for init(), then shows notification `id` in place of the one shown before.
    QCoro::Task<> post(int id, QString title, QString body);
    // Removes notification `id` from the screen; call it holding the turn.
    QCoro::Task<> close(int id);
    // Waits until no other operation is talking to the server, then holds the turn until
    // endTurn().
    QCoro::Task<> takeTurn();
    void endTurn();
    void onClicked(uint serverId, const QString &activationToken);
    void onClosed(uint serverId);

    DesktopNotifications m_service;
    WeeklySchedule m_weekly;
    Clock m_clock;
    ZoneId m_systemZoneId;
    QTimeZone m_zone; // the local zone, fixed by init() for the rest of the run
    bool m_ready = false;
    QHash<int, uint> m_serverIds; // our id -> the server's id of the notification on screen
    bool m_serviceBusy = false;
};
