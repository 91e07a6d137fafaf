#pragma once

#include "platform/preference_store.h"
#include "state/link_list_model.h"

#include <QLatin1StringView>
#include <QLocale>
#include <QObject>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <chrono>
#include <memory>
#include <optional>

class DetailsNotifier;
class QueueNotifier;
class Translations;

// Every key the app keeps in the preference store.
namespace PrefKey {
inline constexpr QLatin1StringView queue{"queue"};             // list of links, play order
inline constexpr QLatin1StringView queueIndex{"queue_index"};  // integer, -1 for none
inline constexpr QLatin1StringView recent{"recent"};           // list of links, newest first
inline constexpr QLatin1StringView lang{"lang"};               // a language code: "fr", "en", "de"
inline constexpr QLatin1StringView weeklyNudge{"weekly_nudge"};// bool, Sunday reminder on
inline constexpr QLatin1StringView notifAsked{"notif_asked"};  // bool, permission asked once
inline constexpr QLatin1StringView showDetails{"show_details"};// bool, titles and pictures shown
inline constexpr QLatin1StringView positions{"positions"};     // object: link -> seconds to resume at
inline constexpr QLatin1StringView speed{"speed"};             // number, the playback speed
} // namespace PrefKey

// The interface language: the stored choice, else the system's language where the app has its
// texts ("en", "de", "fr"), and "fr" on any other system.
class LangNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(QString value READ value NOTIFY changed)

public:
    LangNotifier(PreferenceStore &prefs, const QLocale &system, QObject *parent = nullptr);

    QString value() const { return m_value; }
    Q_INVOKABLE void set(const QString &code);

signals:
    void changed();

private:
    PreferenceStore &m_prefs;
    QString m_value;
};

// Whether a video is playing in the player. Not stored: every start begins with false.
class PlayingNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(bool value READ value WRITE set NOTIFY changed)

public:
    using QObject::QObject;

    bool value() const { return m_value; }
    void set(bool playing);

signals:
    void changed();

private:
    bool m_value = false;
};

// The watch history, most recent first, at most twelve links, and the list model its views
// show (unmarked: no row of it plays): every change is told to them as the rows it moves, adds
// or removes, then as `changed`.
class RecentNotifier : public LinkListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(QStringList value READ value NOTIFY changed)

public:
    static constexpr int capacity = 12;

    RecentNotifier(PreferenceStore &prefs, DetailsNotifier &details, QObject *parent = nullptr);

    QStringList value() const { return links(); }
    // Puts `url` first, dropping any earlier occurrence of it.
    Q_INVOKABLE void add(const QString &url);
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    PreferenceStore &m_prefs;
};

// Where each video of the history was left, to resume it there: seconds by link, only for
// links in the history. A place changes with every second of playback, so it reaches the store
// at most every five seconds, and at once when saved (playback stopped, the app quits).
class PositionsNotifier : public QObject {
    Q_OBJECT

public:
    static constexpr auto saveInterval = std::chrono::seconds(5);

    PositionsNotifier(PreferenceStore &prefs, RecentNotifier &recent, QObject *parent = nullptr);
    ~PositionsNotifier() override;

    QHash<QString, double> value() const { return m_value; }
    std::optional<double> place(const QString &link) const;
    // The place to resume `link` at; nothing forgets it.
    void remember(const QString &link, std::optional<double> seconds);
    // Writes what changed since the last write, now.
    void save();

private:
    // Keeps the places of links in the history only.
    void followHistory();
    void replace(QHash<QString, double> value);

    PreferenceStore &m_prefs;
    RecentNotifier &m_recent;
    QHash<QString, double> m_value;
    bool m_unsaved = false;
    QTimer m_saveTimer;  // runs for saveInterval after each write
};

// The playback speed every video plays at where its player can change it, one of YouTube's
// steps from 0.25 to 2 (1 unless the user chose another).
class SpeedNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(double value READ value NOTIFY changed)

public:
    static constexpr std::array steps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};

    explicit SpeedNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    double value() const { return m_value; }
    // The step nearest to `speed`.
    Q_INVOKABLE void set(double speed);
    // One step up or down, as far as the steps go.
    Q_INVOKABLE void faster();
    Q_INVOKABLE void slower();

signals:
    void changed();

private:
    PreferenceStore &m_prefs;
    double m_value;
};

// Whether the Sunday reminder is switched on (on unless the user turned it off). It only
// records the choice; scheduling the reminder is the caller's.
class WeeklyNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(bool value READ value NOTIFY changed)

public:
    explicit WeeklyNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    bool value() const { return m_value; }
    Q_INVOKABLE void set(bool enabled);

signals:
    void changed();

private:
    PreferenceStore &m_prefs;
    bool m_value;
};

// Owns the app's state cells. Each is made on first use and lives as long as the container.
class StateContainer : public QObject {
    Q_OBJECT

public:
    // `systemLocale` decides the language when none is stored.
    explicit StateContainer(PreferenceStore &prefs, QLocale systemLocale = QLocale::system(),
                            QObject *parent = nullptr);
    ~StateContainer() override;

    PreferenceStore &prefsProvider() const { return m_prefs; }
    LangNotifier &langProvider();
    Translations &tProvider();
    PlayingNotifier &playingProvider();
    RecentNotifier &recentProvider();
    PositionsNotifier &positionsProvider();
    SpeedNotifier &speedProvider();
    WeeklyNotifier &weeklyProvider();
    QueueNotifier &queueProvider();
    DetailsNotifier &detailsProvider();

private:
    PreferenceStore &m_prefs;
    QLocale m_systemLocale;
    std::unique_ptr<LangNotifier> m_lang;
    std::unique_ptr<Translations> m_t;
    // Before the lists that show its details, so that it outlives them.
    std::unique_ptr<DetailsNotifier> m_details;
    std::unique_ptr<PlayingNotifier> m_playing;
    std::unique_ptr<RecentNotifier> m_recent;
    std::unique_ptr<PositionsNotifier> m_positions;
    std::unique_ptr<SpeedNotifier> m_speed;
    std::unique_ptr<WeeklyNotifier> m_weekly;
    std::unique_ptr<QueueNotifier> m_queue;
};
