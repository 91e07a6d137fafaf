#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// As JavaScript's encodeURIComponent: the UTF-8 bytes, all but letters, digits and
// - _ . ! ~ * ' ( ) as %XX.
QByteArray encodeUriComponent(const QString &text);

// The origin of `url` as a web page's location.origin spells it: scheme, host and port, with
// no user, path or default port.
QString webOrigin(const QUrl &url);
