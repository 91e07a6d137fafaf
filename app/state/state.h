#pragma once

#include "platform/preference_store.h"

#include <QLatin1StringView>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class DetailsNotifier;
class QueueNotifier;
class Translator;

// Every key the app keeps in the preference store.
namespace PrefKey {
inline constexpr QLatin1StringView queue{"queue"};             // list of links, play order
inline constexpr QLatin1StringView queueIndex{"queue_index"};  // integer, -1 for none
inline constexpr QLatin1StringView recent{"recent"};           // list of links, newest first
inline constexpr QLatin1StringView lang{"lang"};               // "en" or "fr"
inline constexpr QLatin1StringView weeklyNudge{"weekly_nudge"};// bool, Sunday reminder on
inline constexpr QLatin1StringView notifAsked{"notif_asked"};  // bool, permission asked once
inline constexpr QLatin1StringView showDetails{"show_details"};// bool, titles and pictures shown
} // namespace PrefKey

// The interface language: the stored choice, else "en" on an English system and "fr" on any
// other.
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

// The watch history, most recent first, at most twelve links.
class RecentNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(QStringList value READ value NOTIFY changed)

public:
    static constexpr int capacity = 12;

    explicit RecentNotifier(PreferenceStore &prefs, QObject *parent = nullptr);

    QStringList value() const { return m_value; }
    // Puts `url` first, dropping any earlier occurrence of it.
    Q_INVOKABLE void add(const QString &url);
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    PreferenceStore &m_prefs;
    QStringList m_value;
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
    Translator &tProvider();
    PlayingNotifier &playingProvider();
    RecentNotifier &recentProvider();
    WeeklyNotifier &weeklyProvider();
    QueueNotifier &queueProvider();
    DetailsNotifier &detailsProvider();

private:
    PreferenceStore &m_prefs;
    QLocale m_systemLocale;
    std::unique_ptr<LangNotifier> m_lang;
    std::unique_ptr<Translator> m_t;
    std::unique_ptr<PlayingNotifier> m_playing;
    std::unique_ptr<RecentNotifier> m_recent;
    std::unique_ptr<WeeklyNotifier> m_weekly;
    std::unique_ptr<QueueNotifier> m_queue;
    std::unique_ptr<DetailsNotifier> m_details;
};
