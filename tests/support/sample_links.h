#pragma once

#include <QStringList>

// `count` distinct YouTube links (https://youtu.be/queued0abc, ...), to fill a queue.
QStringList queuedLinks(int count);
// What a careless paste brings: ten mebibytes of lines of words, then `link` on a line near
// the end.
QString tenMegabytesEndingWith(const QString &link);
