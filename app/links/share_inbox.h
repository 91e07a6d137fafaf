#pragma once

#include "platform/method_channel.h"

#include <QLatin1StringView>
#include <QObject>
#include <QStringList>
#include <QCoroTask>
#include <functional>

class ResolveClient;
class StateContainer;

// Takes the links shared into the app: fetches the pending texts over the share channel,
// resolves and recognises every web address in them, and queues the playable ones (appended
// while something plays, else as a new queue), then opens the player.
class ShareInbox : public QObject {
    Q_OBJECT

public:
    // The channel that both sides take their end of.
    static constexpr QLatin1StringView channelName{"quillmoor/share"};

    // `channel` is the app's end of channelName; `open` shows the player. The state
    // container and the resolver must outlive the inbox.
    ShareInbox(StateContainer &state, ResolveClient &resolver, std::function<void()> open,
               MethodChannel channel, QObject *parent = nullptr);
    ~ShareInbox() override;

    // Answers the native side from now on, and fetches what is pending without waiting.
    void start();

    // Fetches the pending texts and handles them. Never fails: no native side, an error
    // reply or a reply that is not a list of texts is dropped silently.
    QCoro::Task<> consume();

private:
    // "shared" is answered with null once the pending texts are handled; anything else at
    // once with null.
    QCoro::Task<QVariant> answer(QString method);
    QCoro::Task<> take(QStringList texts);

    StateContainer &m_state;
    ResolveClient &m_resolver;
    std::function<void()> m_open;
    MethodChannel m_channel;
    bool m_started = false;
};
