#include "platform/hand_over_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>
#include <optional>

namespace {

// The texts of a JSON array of texts; nothing for any other JSON, or none.
std::optional<QStringList> textsOf(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        texts.append(value.toString());
    }
    return texts;
}

} // namespace

QByteArray HandOverMessage::encode(const QStringList &texts)
{
    const QByteArray json =
        QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact) + '\n';
    QByteArray message(headerSize, '\0');
    qToBigEndian<quint32>(quint32(json.size()), message.data());
    return message + json;
}

qsizetype HandOverMessage::wanted() const
{
    if (m_state != State::reading)
        return 0;
    return m_length < 0 ? headerSize - m_received.size() : m_length - m_received.size();
}

qsizetype HandOverMessage::read(QByteArrayView bytes)
{
    qsizetype taken = 0;
    // The header, then the body.
    while (wanted() > 0 && taken < bytes.size()) {
        const QByteArrayView piece = bytes.sliced(taken).first(std::min(bytes.size() - taken, wanted()));
        m_received.append(piece);
        taken += piece.size();
        if (m_length < 0 && m_received.size() == headerSize) {
            m_length = qFromBigEndian<quint32>(m_received.constData());
            m_received.clear();
            if (m_length > maxLength)
                m_state = State::invalid;
        }
        if (m_state == State::reading && m_length >= 0 && m_received.size() == m_length) {
            const std::optional<QStringList> texts = textsOf(m_received);
            m_state = texts ? State::complete : State::invalid;
            m_texts = texts.value_or(QStringList());
            m_sendsReceipt = m_received.endsWith('\n');
            m_received.clear();
        }
    }
    return taken;
}
