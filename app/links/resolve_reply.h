#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The full address in a link-resolving endpoint's reply: the member "url" of the JSON object
// the body holds, when it is text starting with "http". The body is read in the charset that
// `contentType` declares; without one, as UTF-8 for JSON and ISO-8859-1 for anything else (a
// charset Qt has no decoder for, too). Nothing when the body does not decode or is no such
// object. The status is not looked at: any reply may carry the address.
std::optional<QString> addressFromReply(const QByteArray &contentType, const QByteArray &body);
