#include "links/resolve_reply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringDecoder>

namespace {

QByteArray unquoted(const QByteArray &value)
{
    return value.size() >= 2 && value.startsWith('"') && value.endsWith('"')
               ? value.sliced(1, value.size() - 2)
               : value;
}

// The declared charset; without one, UTF-8 for JSON and ISO-8859-1 for anything else. A charset
// Qt has no decoder for is read as ISO-8859-1 too.
QStringConverter::Encoding bodyEncoding(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (const QByteArray &parameter : parts.sliced(1)) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.first(equals).trimmed().toLower() != "charset")
            continue;
        const QByteArray charset = unquoted(parameter.sliced(equals + 1).trimmed());
        const auto encoding = QStringConverter::encodingForName(charset.constData());
        // Qt's name "Locale" stands for this machine's encoding, not a charset a server means.
        return encoding && *encoding != QStringConverter::System ? *encoding
                                                                 : QStringConverter::Latin1;
    }
    return parts.first().trimmed().toLower() == "application/json" ? QStringConverter::Utf8
                                                                    : QStringConverter::Latin1;
}

} // namespace

std::optional<QString> addressFromReply(const QByteArray &contentType, const QByteArray &body)
{
    const QStringConverter::Encoding encoding = bodyEncoding(contentType);
    // Stateless: a sequence cut off at the body's end is an error, not kept for more bytes.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonValue url = json.object().value(u"url");
    if (!url.isString() || !url.toString().startsWith(u"http"))
        return std::nullopt;
    return url.toString();
}
