#include "ui/dynamic_scheme.h"

#include "ui/cam16.h"
#include "ui/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// Each role is a tone of one tonal palette. Its tone starts from a curve over the contrast
// level; a role read against a background then moves, if it must, to the nearest tone that
// reaches the contrast ratio its contrast curve asks for; paired roles (an accent and its
// container) also keep a minimum tone distance from each other. All tones here are the dark
// theme's.

namespace {

enum class Palette { primary, secondary, tertiary, neutral, neutralVariant, error };

struct TonalPalette {
    double hue;
    double chroma;
};

// A value over the contrast level: `low` at -1, `normal` at 0, `medium` at 0.5, `high` at 1,
// linear in between.
struct Curve {
    double low;
    double normal;
    double medium;
    double high;

    double at(double level) const
    {
        const auto lerp = [](double from, double to, double amount) {
            return (1.0 - amount) * from + amount * to;
        };
        if (level <= -1.0)
            return low;
        if (level < 0.0)
            return lerp(low, normal, level + 1.0);
        if (level < 0.5)
            return lerp(normal, medium, level / 0.5);
        if (level < 1.0)
            return lerp(medium, high, (level - 0.5) / 0.5);
        return high;
    }
};

constexpr Curve constant(double value)
{
    return {value, value, value, value};
}

// Two roles on one background whose tones stay at least `delta` apart, `farther` on the far
// side of `nearer` from the background (lighter, in the dark theme).
struct ToneDeltaPair {
    QString nearer;
    QString farther;
    double delta;
};

struct Role {
    Palette palette;
    Curve tone;
    QString background{};     // the role this one is read against; empty: none
    Curve contrast{};         // the least contrast ratio against the background
    std::optional<ToneDeltaPair> pair{};
};

// Adds `name`, `onName`, `nameContainer` and `onNameContainer`.
void addAccentRoles(QHash<QString, Role> &roles, const QString &name, Palette palette)
{
    const QString on = u"on"_s + name.front().toUpper() + name.mid(1);
    const QString container = name + u"Container"_s;
    const ToneDeltaPair pair{container, name, 10.0};
    const QString bright = u"surfaceBright"_s;
    roles.insert(name, {palette, constant(80), bright, {3, 4.5, 7, 7}, pair});
    roles.insert(on, {palette, constant(20), name, {4.5, 7, 11, 21}});
    roles.insert(container, {palette, constant(30), bright, {1, 1, 3, 4.5}, pair});
    roles.insert(on + u"Container"_s, {palette, constant(90), container, {4.5, 7, 11, 21}});
}

const QHash<QString, Role> &darkRoles()
{
    static const QHash<QString, Role> roles = [] {
        using P = Palette;
        // Foregrounds on surfaces are read against the brightest one, surfaceBright.
        const QString bright = u"surfaceBright"_s;
        QHash<QString, Role> r{
            {u"surface"_s, {P::neutral, constant(6)}},
            {u"surfaceDim"_s, {P::neutral, constant(6)}},
            {u"surfaceBright"_s, {P::neutral, {24, 24, 29, 34}}},
            {u"surfaceContainerLowest"_s, {P::neutral, {4, 4, 2, 0}}},
            {u"surfaceContainerLow"_s, {P::neutral, {10, 10, 11, 12}}},
            {u"surfaceContainer"_s, {P::neutral, {12, 12, 16, 20}}},
            {u"surfaceContainerHigh"_s, {P::neutral, {17, 17, 21, 25}}},
            {u"surfaceContainerHighest"_s, {P::neutral, {22, 22, 26, 30}}},
            {u"onSurface"_s, {P::neutral, constant(90), bright, {4.5, 7, 11, 21}}},
            {u"inverseSurface"_s, {P::neutral, constant(90)}},
            {u"inverseOnSurface"_s, {P::neutral, constant(20), u"inverseSurface"_s, {4.5, 7, 11, 21}}},
            {u"shadow"_s, {P::neutral, constant(0)}},
            {u"scrim"_s, {P::neutral, constant(0)}},
            {u"surfaceVariant"_s, {P::neutralVariant, constant(30)}},
            {u"onSurfaceVariant"_s, {P::neutralVariant, constant(80), bright, {3, 4.5, 7, 11}}},
            {u"outline"_s, {P::neutralVariant, constant(60), bright, {1.5, 3, 4.5, 7}}},
            {u"outlineVariant"_s, {P::neutralVariant, constant(30), bright, {1, 1, 3, 4.5}}},
            {u"surfaceTint"_s, {P::primary, constant(80)}},
            {u"inversePrimary"_s, {P::primary, constant(40), u"inverseSurface"_s, {3, 4.5, 7, 7}}},
        };
        addAccentRoles(r, u"primary"_s, P::primary);
        addAccentRoles(r, u"secondary"_s, P::secondary);
        addAccentRoles(r, u"tertiary"_s, P::tertiary);
        addAccentRoles(r, u"error"_s, P::error);
        return r;
    }();
    return roles;
}

const Role &roleNamed(const QString &name)
{
    const auto it = darkRoles().constFind(name);
    Q_ASSERT(it != darkRoles().cend());
    return *it;
}

double ratioOfYs(double y1, double y2)
{
    return (std::max(y1, y2) + 5.0) / (std::min(y1, y2) + 5.0);
}

double ratioOfTones(double a, double b)
{
    return ratioOfYs(yFromLstar(std::clamp(a, 0.0, 100.0)), yFromLstar(std::clamp(b, 0.0, 100.0)));
}

// The darkest tone with at least `ratio` contrast above `tone`, or 100 when there is none.
// Aims 0.4 past the exact tone so that rounding to an sRGB colour cannot lose the ratio.
double lighterTone(double tone, double ratio)
{
    const double lighter = lstarFromY(ratio * (yFromLstar(tone) + 5.0) - 5.0) + 0.4;
    return lighter < 0.0 || lighter > 100.0 ? 100.0 : lighter;
}

// The lightest tone with at least `ratio` contrast below `tone`, or 0 when there is none.
double darkerTone(double tone, double ratio)
{
    const double darker = lstarFromY((yFromLstar(tone) + 5.0) / ratio - 5.0) - 0.4;
    return darker < 0.0 || darker > 100.0 ? 0.0 : darker;
}

bool prefersLightForeground(double tone)
{
    return std::round(tone) < 60.0;
}

// The tone nearest `background` with `ratio` contrast against it, on the side that has it;
// when neither side fully has it, the side that comes closer, leaning light on dark backgrounds.
double foregroundTone(double background, double ratio)
{
    const double lighter = lighterTone(background, ratio);
    const double darker = darkerTone(background, ratio);
    const double lighterRatio = ratioOfTones(lighter, background);
    const double darkerRatio = ratioOfTones(darker, background);
    if (prefersLightForeground(background)) {
        const bool negligibleDifference = std::abs(lighterRatio - darkerRatio) < 0.1
                                        && lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference
                   ? lighter
                   : darker;
    }
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darker : lighter;
}

double toneOf(const QString &name, double level);

// The role's own tone if it has enough contrast with the background tone, else the nearest
// tone that has. Below standard contrast every role takes just the tone it needs.
double contrastingTone(const Role &role, double backgroundTone, double level)
{
    const double tone = role.tone.at(level);
    const double ratio = role.contrast.at(level);
    if (level >= 0.0 && ratioOfTones(backgroundTone, tone) >= ratio)
        return tone;
    return foregroundTone(backgroundTone, ratio);
}

double pairedTone(const QString &name, const Role &role, double level)
{
    const ToneDeltaPair &pair = *role.pair;
    const double background = toneOf(role.background, level);
    double nearer = contrastingTone(roleNamed(pair.nearer), background, level);
    double farther = contrastingTone(roleNamed(pair.farther), background, level);

    // Push `farther` away first; if it hits white, pull `nearer` back instead.
    if (farther - nearer < pair.delta) {
        farther = std::clamp(nearer + pair.delta, 0.0, 100.0);
        if (farther - nearer < pair.delta)
            nearer = std::clamp(farther - pair.delta, 0.0, 100.0);
    }
    // Tones 50..59 contrast poorly with both black and white text: move up out of them.
    if (50.0 <= nearer && nearer < 60.0) {
        nearer = 60.0;
        farther = std::max(farther, nearer + pair.delta);
    } else if (50.0 <= farther && farther < 60.0) {
        farther = 60.0;
    }
    return name == pair.nearer ? nearer : farther;
}

double toneOf(const QString &name, double level)
{
    const Role &role = roleNamed(name);
    if (role.pair)
        return pairedTone(name, role, level);
    if (role.background.isEmpty())
        return role.tone.at(level);
    return contrastingTone(role, toneOf(role.background, level), level);
}

} // namespace

QHash<QString, QRgb> darkTonalSpotScheme(QRgb seed, double contrastLevel)
{
    const double hue = Hct::fromArgb(seed).hue;
    const std::array<TonalPalette, 6> palettes{{  // indexed by Palette
        {hue, 36.0},
        {hue, 16.0},
        {hue + 60.0, 24.0},  // argbFromHct takes any angle
        {hue, 6.0},
        {hue, 8.0},
        {25.0, 84.0},
    }};
    QHash<QString, QRgb> colours;
    for (auto it = darkRoles().cbegin(); it != darkRoles().cend(); ++it) {
        const TonalPalette &palette = palettes[static_cast<int>(it->palette)];
        colours.insert(it.key(), argbFromHct(palette.hue, palette.chroma, toneOf(it.key(), contrastLevel)));
    }
    return colours;
}
