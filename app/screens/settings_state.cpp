#include "screens/settings_state.h"

#include "core/build_settings.h"
#include "notify/notify.h"
#include "player/web_engine_warm_up.h"
#include "state/details_notifier.h"
#include "state/state.h"
#include "state/string_table.h"

using namespace Qt::StringLiterals;

SettingsState::SettingsState(StateContainer &state, Notify &notify, QUrl website,
                             UrlOpener opener, QObject *parent)
    : QObject(parent), m_state(state), m_notify(notify), m_website(std::move(website)),
      m_opener(std::move(opener))
{
    connect(&state.tProvider(), &Translator::changed, this, &SettingsState::engineLineChanged);
}

QString SettingsState::versionLine()
{
    return u"Quillmoor "_s + QString::fromLatin1(appVersion)
           + u" · Ostrafell"_s;
}

QString SettingsState::engineLine() const
{
    const WebEngineVersion engine = webEngineVersion();
    return m_state.tProvider().value()(u"engineVersion"_s)
        .replace(u"{chromium}"_s, engine.chromium)
        .replace(u"{patches}"_s, engine.securityPatches);
}

QCoro::Task<> SettingsState::changeWeekly(bool enabled)
{
    // The texts of the language shown when the switch was toggled.
    const Translate t = m_state.tProvider().value();
    StateContainer &state = m_state;
    Notify &notify = m_notify;
    if (enabled)
        co_await notify.requestPermission();
    state.weeklyProvider().set(enabled);
    co_await notify.weekly(enabled, t(u"weeklyTitle"_s),
                           t(u"weeklyBody"_s));
}

void SettingsState::setShowDetails(bool enabled)
{
    m_state.detailsProvider().setEnabled(enabled);
}

void SettingsState::setLang(const QString &code)
{
    m_state.langProvider().set(code);
}

void SettingsState::openPage(const QString &path) const
{
    m_opener(QUrl(m_website.toString() + path));
}
