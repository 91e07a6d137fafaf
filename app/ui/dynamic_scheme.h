#pragma once

#include <QHash>
#include <QRgb>
#include <QString>

// Contrast levels run from -1 (least) through 0 (standard) and 0.5 to 1 (most).
inline constexpr double standardContrast = 0.0;

// Every role of the dark tonal-spot colour scheme for the seed at that contrast level, keyed by
// role name ("primary", "onPrimary", ..., "surfaceContainerHighest"). Tonal spot keeps the
// seed's hue at low chroma: accents of chroma 36 (primary), 16 (secondary) and 24 (tertiary,
// hue turned by 60°), near-grey neutrals and a fixed red for errors.
QHash<QString, QRgb> darkTonalSpotScheme(QRgb seed, double contrastLevel);
