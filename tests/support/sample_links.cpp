#include "support/sample_links.h"

using namespace Qt::StringLiterals;

QStringList queuedLinks(int count)
{
    QStringList links;
    for (int i = 0; i < count; ++i)
        links.append(u"https://youtu.be/queued%1abc"_s.arg(i));
    return links;
}
