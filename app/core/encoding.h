#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// As JavaScript's encodeURIComponent: the UTF-8 bytes, all but letters, digits and
// - _ . ! ~ * ' ( ) as %XX.
QByteArray encodeUriComponent(const QString &text);

// `endpoint` asked about `link`: its query is "url=" and the link as encodeUriComponent
// spells it, then `more` as it is ("&format=json").
QUrl withLinkQuery(QUrl endpoint, const QString &link, const QByteArray &more = {});

// The origin of `url` as a web page's location.origin spells it: scheme, host and port, with
// no user, path or default port.
QString webOrigin(const QUrl &url);
