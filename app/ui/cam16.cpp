#include "ui/cam16.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double lstarEpsilon = 216.0 / 24389.0;  // Y / 100 where L* turns from linear to cubic
constexpr double lstarKappa = 24389.0 / 27.0;
constexpr double whitePointD65[3] = {95.047, 100.0, 108.883};

double lerp(double from, double to, double amount)
{
    return (1.0 - amount) * from + amount * to;
}

int signum(double x)
{
    return x < 0 ? -1 : x > 0 ? 1 : 0;
}

// XYZ to the CAM16 cone responses.
void coneResponses(const double xyz[3], double out[3])
{
    out[0] = 0.401288 * xyz[0] + 0.650173 * xyz[1] - 0.051461 * xyz[2];
    out[1] = -0.250268 * xyz[0] + 1.204414 * xyz[1] + 0.045854 * xyz[2];
    out[2] = -0.002079 * xyz[0] + 0.048952 * xyz[1] + 0.953127 * xyz[2];
}

std::array<double, 3> xyzFromArgb(QRgb argb)
{
    const double r = srgbToLinear(qRed(argb));
    const double g = srgbToLinear(qGreen(argb));
    const double b = srgbToLinear(qBlue(argb));
    return {
        0.41233895 * r + 0.35762064 * g + 0.18051042 * b,
        0.2126 * r + 0.7152 * g + 0.0722 * b,
        0.01932141 * r + 0.11916382 * g + 0.95034478 * b,
    };
}

ViewingConditions makeStandardViewingConditions()
{
    const double adaptingLuminance = (200.0 / std::numbers::pi) * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;  // average

    double rgbW[3];
    coneResponses(whitePointD65, rgbW);
    const double f = 0.8 + surround / 10.0;
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0)
                              : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    const double d = std::clamp(
        f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = yFromLstar(backgroundLstar) / whitePointD65[1];
    const double nbb = 0.725 / std::pow(n, 0.2);

    ViewingConditions vc{n, 0.0, nbb, nbb, c, f, fl, 1.48 + std::sqrt(n), {}};
    double rgbA[3];
    for (int i = 0; i < 3; ++i) {
        vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
        const double factor = std::pow(fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    return vc;
}

} // namespace

double srgbToLinear(int channel)
{
    const double normalized = channel / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int linearToSrgb(double linear)
{
    const double normalized = linear / 100.0;
    const double srgb = normalized <= 0.0031308 ? normalized * 12.92
                                                : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::round(srgb * 255.0)), 0, 255);
}

double yFromLstar(double lstar)
{
    if (lstar > 8.0) {
        const double cubeRoot = (lstar + 16.0) / 116.0;
        return cubeRoot * cubeRoot * cubeRoot * 100.0;
    }
    return lstar / lstarKappa * 100.0;
}

double lstarFromY(double y)
{
    const double t = y / 100.0;
    const double f = t > lstarEpsilon ? std::pow(t, 1.0 / 3.0) : (lstarKappa * t + 16.0) / 116.0;
    return 116.0 * f - 16.0;
}

double lstarFromArgb(QRgb argb)
{
    return lstarFromY(xyzFromArgb(argb)[1]);
}

const ViewingConditions &standardViewingConditions()
{
    static const ViewingConditions vc = makeStandardViewingConditions();
    return vc;
}

Cam16 cam16FromArgb(QRgb argb)
{
    const ViewingConditions &vc = standardViewingConditions();
    double cone[3];
    coneResponses(xyzFromArgb(argb).data(), cone);

    double adapted[3];
    for (int i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cone[i];
        const double factor = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
        adapted[i] = signum(discounted) * 400.0 * factor / (factor + 27.13);
    }
    const auto [rA, gA, bA] = adapted;
    const double redGreen = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double yellowBlue = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double degrees = std::atan2(yellowBlue, redGreen) * 180.0 / std::numbers::pi;
    const double hue = degrees < 0.0 ? degrees + 360.0 : degrees >= 360.0 ? degrees - 360.0 : degrees;

    const double j = 100.0 * std::pow(p2 * vc.nbb / vc.aw, vc.c * vc.z);
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    const double t = p1 * std::sqrt(redGreen * redGreen + yellowBlue * yellowBlue) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    return {hue, alpha * std::sqrt(j / 100.0)};
}
