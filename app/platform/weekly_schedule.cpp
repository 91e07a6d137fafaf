#include "platform/weekly_schedule.h"

#include <QTimeZone>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString nextKey = u"next"_s;   // ISO 8601 with the UTC offset
const QString zoneKey = u"zone"_s;   // IANA id of the zone it repeats in
const QString titleKey = u"title"_s;
const QString bodyKey = u"body"_s;

// The first weekly occurrence from `next` on that comes after `moment`.
QDateTime occurrenceAfter(QDateTime next, const QDateTime &moment)
{
    while (next <= moment)
        next = QDateTime(next.date().addDays(7), next.time(), next.timeZone());
    return next;
}

} // namespace

WeeklySchedule::WeeklySchedule(const QString &filePath, Clock clock, QObject *parent)
    : QObject(parent), m_file(filePath), m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &WeeklySchedule::onTimeout);
    m_file.open();
    m_entry = load();
    if (m_entry) // times that passed while the app was not running are skipped
        m_entry->next = occurrenceAfter(m_entry->next, m_clock());
    arm();
}

std::optional<WeeklySchedule::Entry> WeeklySchedule::load() const
{
    const auto next = m_file.string(nextKey);
    const auto zone = m_file.string(zoneKey);
    const auto title = m_file.string(titleKey);
    const auto body = m_file.string(bodyKey);
    if (!next || !zone || !title || !body)
        return std::nullopt;
    const QTimeZone timeZone(zone->toUtf8());
    const QDateTime at = QDateTime::fromString(*next, Qt::ISODateWithMs);
    if (!timeZone.isValid() || !at.isValid())
        return std::nullopt;
    return Entry{at.toTimeZone(timeZone), *title, *body};
}

void WeeklySchedule::save()
{
    if (!m_entry) {
        for (const QString &key : {nextKey, zoneKey, titleKey, bodyKey})
            m_file.remove(key);
        return;
    }
    m_file.setString(nextKey, m_entry->next.toString(Qt::ISODateWithMs));
    m_file.setString(zoneKey, QString::fromUtf8(m_entry->next.timeZone().id()));
    m_file.setString(titleKey, m_entry->title);
    m_file.setString(bodyKey, m_entry->body);
}

void WeeklySchedule::start(const QDateTime &first, const QString &title, const QString &body)
{
    m_entry = Entry{first, title, body};
    save();
    arm();
}

void WeeklySchedule::cancel()
{
    m_entry.reset();
    save();
    arm();
}

std::optional<QDateTime> WeeklySchedule::next() const
{
    if (!m_entry)
        return std::nullopt;
    return m_entry->next;
}

void WeeklySchedule::arm()
{
    if (!m_entry) {
        m_timer.stop();
        return;
    }
    // Looks at the clock again at least once a minute: the timer counts only the time the
    // machine is awake, and the clock may be set while it waits.
    constexpr qint64 longestWait = 60 * 1000;
    m_timer.start(int(std::clamp(m_clock().msecsTo(m_entry->next), qint64(0), longestWait)));
}

void WeeklySchedule::onTimeout()
{
    const QDateTime now = m_clock();
    if (now >= m_entry->next) {
        m_entry->next = occurrenceAfter(m_entry->next, now);
        save();
        emit due(m_entry->title, m_entry->body);
    }
    arm();
}
