#include "state/state.h"

#include "state/details_notifier.h"
#include "state/queue.h"
#include "state/string_table.h"

using namespace Qt::StringLiterals;

namespace {

// French is the language of every system that is not English. The POSIX "C" locale counts as
// English: its texts are.
QString systemLanguage(const QLocale &system)
{
    if (system.language() == QLocale::C)
        return u"en"_s;
    return QLocale::languageToCode(system.language()) == u"en" ? u"en"_s
                                                                : u"fr"_s;
}

template <typename Cell, typename Make>
Cell &cell(std::unique_ptr<Cell> &slot, Make make)
{
    if (!slot)
        slot = make();
    return *slot;
}

} // namespace

LangNotifier::LangNotifier(PreferenceStore &prefs, const QLocale &system, QObject *parent)
    : QObject(parent), m_prefs(prefs),
      m_value(prefs.string(PrefKey::lang).value_or(systemLanguage(system)))
{
}

void LangNotifier::set(const QString &code)
{
    m_prefs.setString(PrefKey::lang, code);
    if (code == m_value)
        return;
    m_value = code;
    emit changed();
}

void PlayingNotifier::set(bool playing)
{
    if (playing == m_value)
        return;
    m_value = playing;
    emit changed();
}

RecentNotifier::RecentNotifier(PreferenceStore &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs),
      // A longer stored list is not one the app wrote: its newest entries are the history.
      m_value(prefs.stringList(PrefKey::recent).value_or(QStringList()).mid(0, capacity))
{
}

void RecentNotifier::add(const QString &url)
{
    QStringList history{url};
    for (const QString &entry : std::as_const(m_value)) {
        if (history.size() == capacity)
            break;
        if (entry != url)
            history.append(entry);
    }
    m_value = history;
    emit changed();
    m_prefs.setStringList(PrefKey::recent, m_value);
}

void RecentNotifier::clear()
{
    m_value.clear();
    emit changed();
    m_prefs.remove(PrefKey::recent);
}

WeeklyNotifier::WeeklyNotifier(PreferenceStore &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_value(prefs.boolean(PrefKey::weeklyNudge).value_or(true))
{
}

void WeeklyNotifier::set(bool enabled)
{
    m_prefs.setBoolean(PrefKey::weeklyNudge, enabled);
    if (enabled == m_value)
        return;
    m_value = enabled;
    emit changed();
}

StateContainer::StateContainer(PreferenceStore &prefs, QLocale systemLocale, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_systemLocale(std::move(systemLocale))
{
}

StateContainer::~StateContainer() = default;

LangNotifier &StateContainer::langProvider()
{
    return cell(m_lang, [this] { return std::make_unique<LangNotifier>(m_prefs, m_systemLocale); });
}

Translator &StateContainer::tProvider()
{
    return cell(m_t, [this] { return std::make_unique<Translator>(langProvider()); });
}

PlayingNotifier &StateContainer::playingProvider()
{
    return cell(m_playing, [] { return std::make_unique<PlayingNotifier>(); });
}

RecentNotifier &StateContainer::recentProvider()
{
    return cell(m_recent, [this] { return std::make_unique<RecentNotifier>(m_prefs); });
}

WeeklyNotifier &StateContainer::weeklyProvider()
{
    return cell(m_weekly, [this] { return std::make_unique<WeeklyNotifier>(m_prefs); });
}

QueueNotifier &StateContainer::queueProvider()
{
    return cell(m_queue, [this] { return std::make_unique<QueueNotifier>(m_prefs); });
}

DetailsNotifier &StateContainer::detailsProvider()
{
    return cell(m_details, [this] { return std::make_unique<DetailsNotifier>(m_prefs); });
}
