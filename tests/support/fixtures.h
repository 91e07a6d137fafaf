#pragma once

#include <QHttpServer>
#include <QString>
#include <QUrl>

// The path of a file of tests/fixtures.
QString fixturePath(const QString &name);

// The fixture files on 127.0.0.1, at /media/<name>, with the CORS header video hosts send so
// that pages of other origins (the player page's hls.js) may fetch them (unless told not to),
// and in parts (Range requests) as video hosts serve them. More routes can be added to `http`
// before the first request.
class MediaServer {
public:
    enum class Cors { allowed, none };
    explicit MediaServer(Cors cors = Cors::allowed);

    bool listening() const { return m_port != 0; }
    QUrl base() const;                      // http://127.0.0.1:<port>/
    QUrl url(const QString &name) const;    // base + "media/" + name

    QHttpServer http;

private:
    quint16 m_port = 0;
};
