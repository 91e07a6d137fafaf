#include "notify/notify.h"

#include <QStandardPaths>
#include <QCoro/QCoroSignal>

using namespace Qt::StringLiterals;

namespace {

// The next Sunday at 18:00 local time; today when it is Sunday and 18:00 has not passed.
// Counted in calendar days, so the hour holds across a daylight-saving change.
QDateTime nextSundayEvening(const QDateTime &now, const QTimeZone &zone)
{
    const QDate today = now.toTimeZone(zone).date();
    const int daysToSunday = (7 - today.dayOfWeek()) % 7;
    const QTime evening(18, 0);
    QDateTime target(today.addDays(daysToSunday), evening, zone);
    if (target < now)
        target = QDateTime(today.addDays(daysToSunday + 7), evening, zone);
    return target;
}

} // namespace

Notify::Notify(QDBusConnection bus, Clock clock, ZoneId systemZoneId, const QString &dataDir,
               QObject *parent)
    : QObject(parent),
      m_service(std::move(bus)),
      m_weekly(dataDir + u"/weekly-reminder.json"_s, clock),
      m_clock(std::move(clock)),
      m_systemZoneId(std::move(systemZoneId))
{
    connect(&m_service, &DesktopNotifications::clicked, this, &Notify::onClicked);
    connect(&m_service, &DesktopNotifications::closed, this, &Notify::onClosed);
    connect(&m_weekly, &WeeklySchedule::due, this,
            [this](const QString &title, const QString &body) { post(weeklyId, title, body); });
}

QString Notify::weeklyTitle()
{
    //: The title of the Sunday reminder, a desktop notification at 18:00 every Sunday
    //% "Videos to watch?"
    return qtTrId("weeklyTitle");
}

QString Notify::weeklyBody()
{
    //: The text of the Sunday reminder. "Share" is the menu of the TikTok and YouTube apps,
    //: "Quillmoor" the app as it is listed there.
    //% "In TikTok or YouTube: Share → Quillmoor. They play one after another."
    return qtTrId("weeklyBody");
}

Notify &Notify::instance()
{
    static Notify *const notify =
        new Notify(QDBusConnection::sessionBus(), &QDateTime::currentDateTimeUtc,
                   &QTimeZone::systemTimeZoneId,
                   QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return *notify;
}

QCoro::Task<> Notify::init()
{
    if (m_ready)
        co_return;
    const QByteArray zoneId = m_systemZoneId();
    // Qt reads an empty id as "the system's zone", but here it means the system named none.
    const QTimeZone zone = zoneId.isEmpty() ? QTimeZone() : QTimeZone(zoneId);
    if (!zone.isValid() || !co_await m_service.serverAnswers())
        co_return;
    m_zone = zone;
    m_ready = true;
}

QCoro::Task<> Notify::pausedNow(QString title, QString body)
{
    return post(pausedId, std::move(title), std::move(body));
}

QCoro::Task<> Notify::clearPaused()
{
    if (!m_ready)
        co_return;
    co_await takeTurn();
    co_await close(pausedId);
    endTurn();
}

QCoro::Task<> Notify::weekly(bool enabled, QString title, QString body)
{
    co_await init();
    if (!m_ready)
        co_return;
    co_await takeTurn();
    m_weekly.cancel();
    co_await close(weeklyId);
    if (enabled)
        m_weekly.start(nextSundayEvening(m_clock(), m_zone), title, body);
    endTurn();
}

QCoro::Task<bool> Notify::requestPermission()
{
    co_await init();
    co_return m_ready;
}

QCoro::Task<> Notify::post(int id, QString title, QString body)
{
    co_await init();
    if (!m_ready)
        co_return;
    co_await takeTurn();
    // Shown in place of the earlier one; a notice the server did not take is simply not shown.
    if (const auto serverId = co_await m_service.show(m_serverIds.value(id), title, body))
        m_serverIds.insert(id, *serverId);
    endTurn();
}

QCoro::Task<> Notify::close(int id)
{
    if (const uint serverId = m_serverIds.take(id))
        co_await m_service.close(serverId);
}

// Operations that talk to the server take effect one at a time, in the order they were
// asked for: a notice can only be removed once the server has answered the call that shows
// it, and of two overlapping changes the later one must win.
QCoro::Task<> Notify::takeTurn()
{
    while (m_serviceBusy)
        co_await qCoro(this, &Notify::turnFree);
    m_serviceBusy = true;
}

void Notify::endTurn()
{
    m_serviceBusy = false;
    emit turnFree();
}

void Notify::onClicked(uint serverId, const QString &activationToken)
{
    const int id = m_serverIds.key(serverId);
    if (id != 0 && onNotificationTap)
        onNotificationTap(id, activationToken);
}

void Notify::onClosed(uint serverId)
{
    m_serverIds.removeIf([serverId](auto entry) { return entry.value() == serverId; });
}
