#pragma once

#include <QHash>
#include <QRgb>
#include <QString>

// Every role of the Material Design 3 dark scheme (tonal-spot, standard contrast) for the seed,
// keyed by role name ("primary", "onPrimary", ..., "surfaceContainerHighest"), values 0xFFrrggbb.
QHash<QString, QRgb> darkSchemeFromSeed(QRgb seed);

// The app's one visual theme; always dark.
struct Theme {
    QHash<QString, QRgb> scheme;   // darkSchemeFromSeed(0xFF7A5CD6) with primary = 0xFF7A5CD6 and surface = 0xFF121212
    QRgb background = 0xFF121212;  // screen background
    QRgb topBar = 0xFF121212;      // top bar background, no surface tint
    QRgb card = 0xFF242424;        // flat cards (elevation 0)
    qreal cardRadius = 16;
    QRgb filledButton = 0xFF7A5CD6;
    qreal buttonMinSize = 48;      // filled and outlined buttons: at least 48 x 48
    qreal buttonRadius = 14;       // filled and outlined buttons
    QRgb fieldFill = 0xFF242424;   // text fields: filled, no visible border line in any state
    qreal fieldRadius = 14;
    bool operator==(const Theme &) const = default;
};
Theme buildTheme();  // pure: every call returns an equal Theme
