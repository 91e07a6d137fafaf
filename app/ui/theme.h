#pragma once

#include <QHash>
#include <QRgb>
#include <QString>

// Every role of the Material Design 3 dark scheme (tonal-spot, standard contrast) for the seed,
// keyed by role name ("primary", "onPrimary", ..., "surfaceContainerHighest"), values 0xFFrrggbb.
QHash<QString, QRgb> darkSchemeFromSeed(QRgb seed);

// The app's one visual theme; always dark. Every colour and repeated size a view draws with.
struct AppTheme {
    QRgb accent = 0xFF7A5CD6;      // the brand colour: the scheme's seed, the current queue row
    QHash<QString, QRgb> scheme;   // darkSchemeFromSeed(accent) with primary = accent and surface = background
    QRgb background = 0xFF121212;  // screen background
    QRgb topBar = 0xFF121212;      // top bar background, no surface tint
    QRgb card = 0xFF242424;        // flat cards (elevation 0)
    qreal cardRadius = 16;
    QRgb filledButton = accent;
    qreal buttonMinSize = 48;      // filled and outlined buttons: at least 48 x 48
    qreal buttonRadius = 14;       // filled and outlined buttons
    QRgb fieldFill = 0xFF242424;   // text fields: filled, no visible border line in any state
    qreal fieldRadius = 14;

    QRgb accentGradientEnd = 0xFFC04FA0;  // the paste-and-play card runs from accent to this
    QRgb onAccent = 0xFFFFFFFF;   // text and icons on the accent, and icons by default
    QRgb muted = 0xFF8C8C8C;      // secondary texts, inactive rows, unavailable badges
    QRgb success = 0xFF3FA766;    // available badges, the "a link is copied" banner
    QRgb premium = 0xFFF2B134;    // the premium marks
    QRgb danger = 0xFFE53935;     // swiping a row away
    QRgb video = 0xFF000000;      // behind the video
    qreal smallRadius = 12;       // banners, badges
    qreal playerRadius = 18;      // the video's frame
    qreal columnWidth = 720;      // a screen's content, at most, centred in the window
    qreal margin = 16;            // the window's edges around a screen's column, inside cards
    qreal spacing = 14;           // between the items of a row and of a screen's column
    qreal gap = 12;               // around and between the items of a banner or a list row
    qreal controlSpacing = 10;    // between the buttons of a row
    qreal smallText = 12;         // pixel size of small texts
    qreal titleText = 24;         // pixel size of a screen's title
    qreal thumbnailWidth = 64;    // a video's picture in a list row, 16:9
    qreal thumbnailHeight = 36;

    bool operator==(const AppTheme &) const = default;
};
AppTheme buildTheme();  // pure: every call returns an equal AppTheme
