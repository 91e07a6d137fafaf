#pragma once

#include <QRgb>

// sRGB, CIE L* and CAM16 under the standard viewing conditions: D65 white, a mid-grey
// (L* 50) background, average surround, adapting luminance of that grey at 200/π cd/m².

// An sRGB channel (0..255) as linear light (0..100).
double srgbToLinear(int channel);
// Linear light (0..100) as an sRGB channel, rounded and clamped to 0..255.
int linearToSrgb(double linear);

double yFromLstar(double lstar);  // relative luminance Y (0..100) of a CIE L* (0..100)
double lstarFromY(double y);
double lstarFromArgb(QRgb argb);

struct ViewingConditions {
    double n;       // background Y relative to white Y
    double aw;      // achromatic response of white
    double nbb;     // background induction factor
    double ncb;     // chromatic induction factor
    double c;       // exponential non-linearity of the surround
    double nc;      // chromatic induction of the surround
    double fl;      // luminance-level adaptation factor
    double z;       // base exponential non-linearity
    double rgbD[3]; // degree-of-adaptation factors of the cone responses
};
const ViewingConditions &standardViewingConditions();

struct Cam16 {
    double hue;     // degrees, 0 <= hue < 360
    double chroma;
};
Cam16 cam16FromArgb(QRgb argb);
