#pragma once

#include <QRgb>

// HCT: CAM16 hue and chroma with CIE L* as tone. Tone alone decides contrast, so colours of
// one hue and chroma can be picked by tone and still look like one family.
struct Hct {
    double hue;     // degrees, 0 <= hue < 360
    double chroma;
    double tone;    // 0 (black) .. 100 (white)

    static Hct fromArgb(QRgb argb);
};

// The sRGB colour of that hue and tone whose chroma comes nearest the one asked for (sRGB
// cannot show every chroma at every hue and tone; then the most it can show is used).
QRgb argbFromHct(double hue, double chroma, double tone);
