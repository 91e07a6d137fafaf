#include "links/details_store.h"

#include "links/oembed_client.h"
#include "links/thumbnail_file.h"
#include "state/details_notifier.h"
#include "state/queue.h"
#include "state/state.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

DetailsStore::DetailsStore(StateContainer &state, OEmbedClient &client, const QString &folder,
                           QSize pictureSize, QObject *parent)
    : QObject(parent), m_state(state), m_details(state.detailsProvider()), m_client(client),
      m_cache(folder), m_pictureSize(pictureSize)
{
    const QHash<QString, LinkDetails> kept = m_cache.load();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        m_details.set(it.key(), it.value());
    connect(&state.queueProvider(), &QueueNotifier::changed, this, &DetailsStore::update);
    connect(&state.recentProvider(), &RecentNotifier::changed, this, &DetailsStore::update);
    connect(&m_details, &DetailsNotifier::enabledChanged, this, &DetailsStore::enabledChanged);
    update();
}

QStringList DetailsStore::held() const
{
    QStringList links = m_state.queueProvider().items() + m_state.recentProvider().value();
    links.removeDuplicates();
    return links;
}

void DetailsStore::update()
{
    const QStringList links = held();
    const QHash<QString, LinkDetails> learned = m_details.learned();
    bool dropped = false;
    for (auto it = learned.cbegin(); it != learned.cend(); ++it) {
        if (!links.contains(it.key())) {
            m_cache.dropPicture(it.key());
            m_details.forget(it.key());
            dropped = true;
        }
    }
    if (dropped)
        save();

    const bool wasBusy = busy();
    m_waiting.removeIf([&links](const QString &link) { return !links.contains(link); });
    if (m_details.enabled()) {
        for (const QString &link : links) {
            if (!m_details.known(link) && !m_failed.contains(link) && !m_asking.contains(link)
                && !m_waiting.contains(link) && m_client.describes(link))
                m_waiting.append(link);
        }
    }
    pump();
    if (wasBusy && !busy())
        emit idle();
}

void DetailsStore::enabledChanged()
{
    if (m_details.enabled()) {
        update();
    } else if (!m_waiting.isEmpty()) {
        // Links already asked about finish; no other is asked.
        m_waiting.clear();
        if (!busy())
            emit idle();
    }
}

void DetailsStore::pump()
{
    while (m_asking.size() < parallel && !m_waiting.isEmpty()) {
        const QString link = m_waiting.takeFirst();
        m_asking.insert(link);
        learn(link);
    }
}

QCoro::Task<> DetailsStore::learn(QString link)
{
    const QPointer<DetailsStore> self(this);
    const std::optional<OEmbedAnswer> answer = co_await m_client.ask(link);
    if (!self)
        co_return;
    if (!answer)
        m_failed.insert(link);
    // Switched off meanwhile, the link is asked about again once details are back on.
    if (!answer || !m_details.enabled()) {
        finished(link);
        co_return;
    }

    LinkDetails details{answer->title, answer->author, {}};
    if (!answer->thumbnail.isEmpty()) {
        const QString path = m_cache.picturePath(link);
        const QSize size = m_pictureSize;
        const std::optional<QByteArray> bytes = co_await m_client.picture(answer->thumbnail);
        if (!self)
            co_return;
        if (bytes) {
            // Decoding and scaling stay off the thread that draws the window.
            const bool written = co_await QtConcurrent::run(writeThumbnail, *bytes, size, path);
            if (!self)
                co_return;
            if (written)
                details.thumbnail = path;
        }
    }
    if (held().contains(link)) {
        m_details.set(link, details);
        save();
    } else {
        // Its lists let it go while it was being asked about.
        m_cache.dropPicture(link);
    }
    finished(link);
}

void DetailsStore::finished(const QString &link)
{
    m_asking.remove(link);
    pump();
    if (!busy())
        emit idle();
}

void DetailsStore::save()
{
    m_cache.save(m_details.learned());
}
