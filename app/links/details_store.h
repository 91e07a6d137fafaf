#pragma once

#include "links/details_cache.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QStringList>

class DetailsNotifier;
class OEmbedClient;
class StateContainer;

// Learns the title, author and picture of every video the queue or the history holds, into
// the state's details cell: what the cache kept at start, then what the oEmbed endpoints say
// of the links not known yet (a direct file needs no asking), each written to the cache as it
// arrives and dropped once no list holds its link, so that the cache never holds more than
// the queue's and the history's links, each picture a small PNG. At most two links are asked
// at a time; a link that failed is not asked again before the next start. While details are
// switched off, nothing is asked.
class DetailsStore : public QObject {
    Q_OBJECT

public:
    static constexpr int parallel = 2;

    // Pictures are kept at `pictureSize` pixels, in the cache folder `folder`.
    DetailsStore(StateContainer &state, OEmbedClient &client, const QString &folder,
                 QSize pictureSize, QObject *parent = nullptr);

    // Whether links are being asked about or wait to be.
    bool busy() const { return !m_asking.isEmpty() || !m_waiting.isEmpty(); }

signals:
    // busy() turned false.
    void idle();

private:
    // The links of the queue and the history, each once.
    QStringList held() const;
    // Follows the lists: drops the details of links they no longer hold, and queues the
    // links to ask about.
    void update();
    void enabledChanged();
    // Starts asking about waiting links while fewer than `parallel` are asked.
    void pump();
    QCoro::Task<> learn(QString link);
    // `link` is no longer asked about: the next waiting one is.
    void finished(const QString &link);
    void save();

    StateContainer &m_state;
    DetailsNotifier &m_details;
    OEmbedClient &m_client;
    DetailsCache m_cache;
    QSize m_pictureSize;
    QStringList m_waiting;
    QSet<QString> m_asking;
    QSet<QString> m_failed;
};
