#pragma once

#include "core/links.h"
#include "links/bounded_get.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Why a video could not play, as the app tells it: the page's error reason (see
// web/player/player.js), or, for a direct file or stream, what the app found out from its
// server. The causes the app adds to the page's reasons:
//   not_found  its server has no such video (404, 410)
//   refused    its server refused to send it (401, 403 and the other client errors)
//   server     its server failed to send it (500 and the other server errors)
//   no_cors    a stream whose server does not let the page read it: the player page fetches
//              a stream's playlist and segments itself (hls.js), which a server allows with
//              the CORS header only; a plain file plays without it

// Whether the page fetches `link`'s video itself (hls.js, for an HLS playlist) rather than
// the engine's media element: then its server must allow the page's origin.
bool isStream(const ParsedLink &link);

// The cause of a failure that the page reported as `reason`: the reason itself, but an error
// status the page saw ("http_<status>") as what that status means.
QString pageFailureCause(const QString &reason);

// Whether the app asks the server of `link` before it tells a failure the page reported as
// `reason`: a direct file's or stream's, which the page could not tell apart from a missing
// file, a server that refuses the page or a network that failed.
bool asksServer(const ParsedLink &link, const QString &reason);

// What the app's request for the video at `media` carries, so that its server sees it as it
// saw the page's: the Referer the page's policy sends (its origin, never from https to
// http), and for a stream the page's Origin.
QList<std::pair<QByteArray, QByteArray>> askingHeaders(const QUrl &media, const QString &pageOrigin,
                                                       bool stream);

// The cause of a failure the page reported as `reason`, once the server was asked: `answer` is
// the head of its answer, none when it could not be reached in time. `stream` as isStream();
// `pageOrigin` is the player page's origin, which a stream's server must allow.
QString serverFailureCause(const QString &reason, const std::optional<HttpHead> &answer,
                           bool stream, const QString &pageOrigin);
