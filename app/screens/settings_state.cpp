#include "screens/settings_state.h"

#include "core/build_settings.h"
#include "notify/notify.h"
#include "player/web_engine_warm_up.h"
#include "state/details_notifier.h"
#include "state/state.h"
#include "state/translations.h"

using namespace Qt::StringLiterals;

SettingsState::SettingsState(StateContainer &state, Notify &notify, QUrl website,
                             UrlOpener opener, QObject *parent)
    : QObject(parent), m_state(state), m_notify(notify), m_website(std::move(website)),
      m_opener(std::move(opener))
{
    connect(&state.tProvider(), &Translations::changed, this, &SettingsState::engineLineChanged);
}

QString SettingsState::versionLine()
{
    return u"Quillmoor "_s + QString::fromLatin1(appVersion)
           + u" · Ostrafell"_s;
}

QVariantList SettingsState::languages()
{
    QVariantList languages;
    for (const QString &code : Translations::languages())
        languages.append(QVariantMap{{u"code"_s, code}, {u"label"_s, code.toUpper()}});
    return languages;
}

QString SettingsState::engineLine() const
{
    const WebEngineVersion engine = webEngineVersion();
    //: Under the version in the settings: the web engine the videos play in. %1 is the
    //: version of Chromium it is made of, %2 the version of Chromium whose security fixes it
    //: has.
    //% "Web engine: Chromium %1, security patches to %2"
    return qtTrId("engineVersion").arg(engine.chromium, engine.securityPatches);
}

QCoro::Task<> SettingsState::changeWeekly(bool enabled)
{
    // The texts of the language shown when the switch was toggled.
    const QString title = Notify::weeklyTitle();
    const QString body = Notify::weeklyBody();
    StateContainer &state = m_state;
    Notify &notify = m_notify;
    if (enabled)
        co_await notify.requestPermission();
    state.weeklyProvider().set(enabled);
    co_await notify.weekly(enabled, title, body);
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
