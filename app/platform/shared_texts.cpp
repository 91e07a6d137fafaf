#include "platform/shared_texts.h"

#include <utility>

using namespace Qt::StringLiterals;

SharedTexts::SharedTexts(MethodChannel channel) : m_channel(std::move(channel))
{
    m_channel.setHandler([this](QString method, QVariant) { return answer(std::move(method)); });
}

SharedTexts::~SharedTexts()
{
    m_channel.setHandler({});
}

void SharedTexts::arrive(const QStringList &texts)
{
    m_pending.append(texts);
    // Not waited for: the app fetches the texts in its own time, and a failed call leaves
    // them pending for its next fetch.
    m_channel.invoke(u"shared"_s);
}

QCoro::Task<QVariant> SharedTexts::answer(QString method)
{
    if (method != u"consume" || m_pending.isEmpty())
        co_return QVariant();
    co_return std::exchange(m_pending, {});
}
