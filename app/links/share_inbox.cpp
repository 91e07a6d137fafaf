#include "links/share_inbox.h"

#include "core/links.h"
#include "links/resolve_client.h"
#include "state/queue.h"
#include "state/state.h"

#include <QPointer>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The reply as a list of texts: a QStringList, or a list whose every element is text.
std::optional<QStringList> textsOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return value.toStringList();
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return std::nullopt;
    QStringList texts;
    for (const QVariant &element : value.toList()) {
        if (element.metaType() != QMetaType::fromType<QString>())
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

} // namespace

ShareInbox::ShareInbox(StateContainer &state, ResolveClient &resolver, std::function<void()> open,
                       MethodChannel channel, QObject *parent)
    : QObject(parent), m_state(state), m_resolver(resolver), m_open(std::move(open)),
      m_channel(std::move(channel))
{
}

ShareInbox::~ShareInbox()
{
    if (m_started)
        m_channel.setHandler({});
}

void ShareInbox::start()
{
    m_channel.setHandler([this](QString method, QVariant) { return answer(std::move(method)); });
    m_started = true;
    consume();
}

QCoro::Task<QVariant> ShareInbox::answer(QString method)
{
    if (method == u"shared")
        co_await consume();
    co_return QVariant();
}

QCoro::Task<> ShareInbox::consume()
{
    // The inbox may go while the native side answers or a link is resolved: then the run
    // stops where it is.
    const QPointer<ShareInbox> self(this);
    const MethodReply reply = co_await m_channel.invoke(u"consume"_s);
    if (!self || !reply.ok())
        co_return;
    const auto texts = textsOf(reply.value);
    if (!texts || texts->isEmpty())
        co_return;
    co_await take(*texts);
}

QCoro::Task<> ShareInbox::take(QStringList texts)
{
    QStringList addresses;
    for (const QString &text : std::as_const(texts))
        addresses.append(extractUrls(text));

    const QPointer<ShareInbox> self(this);
    QStringList kept;
    for (const QString &address : std::as_const(addresses)) {
        const ParsedLink link = co_await m_resolver.resolveAndParse(address);
        if (!self)
            co_return;
        if (link.platform != Platform::unknown)
            kept.append(link.url);
    }
    if (kept.isEmpty())
        co_return;

    QueueNotifier &queue = m_state.queueProvider();
    if (m_state.playingProvider().value()) {
        // A full queue refuses the rest silently; the player opens all the same.
        for (const QString &link : std::as_const(kept))
            queue.add(link);
    } else {
        queue.start(kept);
    }
    m_open();
}
