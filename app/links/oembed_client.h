#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkAccessManager;

// What an oEmbed endpoint says of a video, each field checked on its own: text only, on one
// line; the picture only an http or https address. An unusable field is left empty.
struct OEmbedAnswer {
    QString title;
    QString author;
    QUrl thumbnail;
};

// Asks YouTube's and TikTok's oEmbed endpoints about their videos, and fetches the pictures
// they name. Every request is bounded by a deadline on the whole exchange and by a size;
// whatever goes wrong, the answer is nothing.
class OEmbedClient {
public:
    static constexpr std::chrono::milliseconds defaultLimit{8000};
    static constexpr qint64 maxAnswerBytes = 64 * 1024;
    static constexpr qint64 maxPictureBytes = 1024 * 1024;
    static constexpr qsizetype maxTextLength = 300;  // characters of a title or an author

    // `youTube` and `tikTok` are the endpoints' full addresses ("https://www.youtube.com/oembed");
    // an empty one is never asked. `limit` bounds each request from sending to the last byte.
    OEmbedClient(QNetworkAccessManager &network, QUrl youTube, QUrl tikTok,
                 std::chrono::milliseconds limit = defaultLimit);

    // Whether an endpoint can describe `link`: a YouTube or TikTok video, its endpoint known.
    bool describes(const QString &link) const;
    // What the endpoint says of `link`; nothing when it cannot describe it, the request failed,
    // or the answer holds no usable field. The client is used only until the request is sent.
    QCoro::Task<std::optional<OEmbedAnswer>> ask(QString link) const;
    // The bytes of a picture an answer named, when the server sent it whole with status 200.
    QCoro::Task<std::optional<QByteArray>> picture(QUrl address) const;

private:
    // The endpoint's address asking about `link`, or an empty one.
    QUrl question(const QString &link) const;

    QNetworkAccessManager &m_network;
    QUrl m_youTube;
    QUrl m_tikTok;
    std::chrono::milliseconds m_limit;
};
