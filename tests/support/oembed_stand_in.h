#pragma once

#include "shell/quillmoor_app.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// YouTube's and TikTok's oEmbed endpoints and the pictures they name, on 127.0.0.1, one server
// for both: GET /oembed?url=<link>[&format=json] is answered with what `answers` holds for the
// link, GET /pictures/<name> with the bytes `pictures` holds under that name; anything else
// with 404. Answers can be held back until released, and an answer can trickle its body a
// byte at a time, never ending. It records the links asked about, the pictures fetched and
// the most requests it had open at once.
class OEmbedStandIn : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool sized = true;     // with Content-Length; else the body ends as the connection closes
        bool trickle = false;  // the head at once, then a byte of white space at a time, for ever
    };

    QHash<QString, Answer> answers;       // by link
    QHash<QString, QByteArray> pictures;  // by name
    QStringList asked;                    // the links asked about, in order
    QStringList fetched;                  // the names of the pictures asked for, in order
    int mostOpen = 0;                     // requests received and not answered yet, at most

    OEmbedStandIn();

    // The app's endpoints with both platforms' oEmbed endpoints here, and nothing else.
    Endpoints endpoints() const;
    QUrl picture(const QString &name) const;
    int requests() const { return int(asked.size() + fetched.size()); }

    // An answer as the endpoints give it.
    static QByteArray json(const QString &title, const QString &author, const QString &thumbnail);
    // A picture of `size` in two colours, as PNG.
    static QByteArray png(QSize size, QColor from, QColor to);

    // While held, requests wait; releaseOne() answers the oldest one.
    void hold() { m_held = true; }
    void releaseOne();

private:
    // What a request asks for: a picture by name, or what the endpoint says of a link (an empty
    // one for any other path).
    struct Request {
        bool picture = false;
        QString name;
    };

    QUrl base() const;
    void read(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void send(QTcpSocket *socket, const Answer &reply);

    QSet<QTcpSocket *> m_open;
    bool m_held = false;
    QList<std::pair<QPointer<QTcpSocket>, Request>> m_waiting;
    // Last, so that it goes first: its sockets tell they closed while the rest is still here.
    QTcpServer m_server;
};
