#pragma once

#include "platform/preference_store.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

// A notification repeated every week, kept between runs. Desktop notification servers show
// notifications but hold no schedule, so the app keeps it: the next time and the texts in a
// file, and a timer that reports each time while the app runs. A time that passed while the
// app was not running is skipped, not reported late.
class WeeklySchedule : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // Keeps the schedule in `filePath` and resumes the one stored there.
    WeeklySchedule(const QString &filePath, Clock clock, QObject *parent = nullptr);

    // Due at `first`, then every week on the same day at the same time of day in the zone of
    // `first`: counted in calendar days, so a daylight-saving change keeps the local time.
    void start(const QDateTime &first, const QString &title, const QString &body);
    void cancel();
    // When it is next due; nothing when it is not scheduled.
    std::optional<QDateTime> next() const;

signals:
    void due(const QString &title, const QString &body);

private:
    struct Entry {
        QDateTime next;
        QString title;
        QString body;
    };

    std::optional<Entry> load() const;
    void save();
    void arm();
    void onTimeout();

    PreferenceStore m_file;
    Clock m_clock;
    QTimer m_timer;
    std::optional<Entry> m_entry;
};
