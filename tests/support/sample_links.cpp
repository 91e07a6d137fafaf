#include "support/sample_links.h"

using namespace Qt::StringLiterals;

QStringList queuedLinks(int count)
{
    QStringList links;
    for (int i = 0; i < count; ++i)
        links.append(u"https://youtu.be/queued%1abc"_s.arg(i));
    return links;
}

QString tenMegabytesEndingWith(const QString &link)
{
    const QString line = u"Lorem ipsum dolor sit amet, consectetur adipiscing elit.\n"_s;
    return line.repeated(10 * 1024 * 1024 / line.size()) + link + u"\nthanks\n"_s;
}
