#include "platform/method_channel.h"

#include <exception>

using namespace Qt::StringLiterals;

MethodChannel MethodChannelHub::channel(const QString &name, Side side)
{
    return MethodChannel(*this, name, side);
}

MethodChannel::MethodChannel(MethodChannelHub &hub, QString name, MethodChannelHub::Side side)
    : m_hub(hub), m_name(std::move(name)), m_side(side)
{
}

MethodHandler &MethodChannel::handler(MethodChannelHub::Side side) const
{
    MethodChannelHub::Handlers &handlers = m_hub.m_channels[m_name];
    return side == MethodChannelHub::Side::app ? handlers.app : handlers.native;
}

void MethodChannel::setHandler(MethodHandler handler)
{
    this->handler(m_side) = std::move(handler);
}

QCoro::Task<MethodReply> MethodChannel::invoke(QString method, QVariant arguments) const
{
    const auto otherSide = m_side == MethodChannelHub::Side::app ? MethodChannelHub::Side::native
                                                                  : MethodChannelHub::Side::app;
    // A copy: a coroutine handler's captures live in the function object, which must outlast
    // the call even when the other side replaces or removes its handler meanwhile.
    const MethodHandler answer = handler(otherSide);
    if (!answer)
        co_return MethodReply{{}, u"no handler for %1"_s.arg(m_name)};
    try {
        QVariant value = co_await answer(std::move(method), std::move(arguments));
        co_return MethodReply{std::move(value), std::nullopt};
    } catch (const std::exception &failure) {
        co_return MethodReply{{}, QString::fromUtf8(failure.what())};
    }
}
