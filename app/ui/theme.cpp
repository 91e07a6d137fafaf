#include "ui/theme.h"

#include "ui/dynamic_scheme.h"

using namespace Qt::StringLiterals;

QHash<QString, QRgb> darkSchemeFromSeed(QRgb seed)
{
    return darkTonalSpotScheme(seed, standardContrast);
}

AppTheme buildTheme()
{
    static const AppTheme theme = [] {
        AppTheme t;
        // The brand colour itself, not the paler tone the scheme derives from it, and the
        // surface matches the flat screen background.
        t.scheme = darkSchemeFromSeed(t.accent);
        t.scheme[u"primary"_s] = t.accent;
        t.scheme[u"surface"_s] = t.background;
        return t;
    }();
    return theme;
}
