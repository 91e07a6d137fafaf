#include "platform/url_opener.h"

#include <QDesktopServices>

bool openWebPage(const QUrl &url)
{
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return false;
    return QDesktopServices::openUrl(url);
}
