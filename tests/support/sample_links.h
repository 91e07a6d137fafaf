#pragma once

#include <QStringList>

// `count` distinct YouTube links (https://youtu.be/queued0abc, ...), to fill a queue.
inline QStringList queuedLinks(int count)
{
    QStringList links;
    for (int i = 0; i < count; ++i)
        links.append(QStringLiteral("https://youtu.be/queued%1abc").arg(i));
    return links;
}
