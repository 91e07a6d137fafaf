/*
 * Keeps learned details in memory and applies the user's switch only when they are read, so
 * turning details off hides them without losing them.
 */
#include "state/details_notifier.h"

#include "core/links.h"
#include "state/state.h"

#include <QUrl>

DetailsNotifier::DetailsNotifier(PreferenceStore &prefs, QObject *parent)
    : QObject(parent), m_prefs(prefs),
      m_enabled(prefs.boolean(PrefKey::showDetails).value_or(true))
{
}

void DetailsNotifier::setEnabled(bool enabled)
{
    m_prefs.setBoolean(PrefKey::showDetails, enabled);
    // The preference is written before this check, so a choice equal to the default is stored too.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

LinkDetails DetailsNotifier::value(const QString &link) const
{
    if (!m_enabled)
        return {};
    if (const auto found = m_known.constFind(link); found != m_known.cend())
        return *found;
    if (parseLink(link).platform == Platform::genericVideo)
        return {QUrl(link).fileName(), {}, {}};
    return {};
}

void DetailsNotifier::set(const QString &link, const LinkDetails &details)
{
    // Learning the same details again stays silent, which spares views a needless refresh.
    if (const auto found = m_known.constFind(link); found != m_known.cend() && *found == details)
        return;
    m_known.insert(link, details);
    emit detailsChanged(link);
}

void DetailsNotifier::forget(const QString &link)
{
    if (m_known.remove(link))
        emit detailsChanged(link);
}
