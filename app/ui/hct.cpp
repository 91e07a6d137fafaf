#include "ui/hct.h"

#include "ui/cam16.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

// The solver works in linear RGB (0..100 per channel). It first tries Newton's method on
// CAM16 lightness J for the exact hue and chroma; when that colour falls outside sRGB it
// instead bisects the edge of the RGB cube on the plane of the asked-for Y for the hue.

namespace {

using Vec3 = std::array<double, 3>;
constexpr double pi = std::numbers::pi;

// Linear RGB to the illuminant-discounted cone responses scaled by F_L / 100, and back, for
// the standard viewing conditions.
constexpr double scaledDiscountFromLinrgb[3][3] = {
    {0.001200833568784504, 0.002389694492170889, 0.0002795742885861124},
    {0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398},
    {0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076},
};
constexpr double linrgbFromScaledDiscount[3][3] = {
    {1373.2198709594231, -1100.4251190754821, -7.278681089101213},
    {-271.815969077903, 559.6580465940733, -32.46047482791194},
    {1.9622899599665666, -57.173814538844006, 308.7233197812385},
};
constexpr Vec3 yFromLinrgb = {0.2126, 0.7152, 0.0722};

Vec3 multiply(const Vec3 &v, const double m[3][3])
{
    return {
        v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2],
        v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2],
        v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2],
    };
}

int signum(double x)
{
    return x < 0 ? -1 : x > 0 ? 1 : 0;
}

QRgb argbFromLinrgb(const Vec3 &linrgb)
{
    return qRgb(linearToSrgb(linrgb[0]), linearToSrgb(linrgb[1]), linearToSrgb(linrgb[2]));
}

// An angle in radians, not far from 0, as one in [0, 2π).
double sanitizeRadians(double angle)
{
    return std::fmod(angle + pi * 8, pi * 2);
}

// Linear light (0..100) as an unrounded sRGB channel value (0..255).
double trueDelinearized(double linear)
{
    const double normalized = linear / 100.0;
    const double srgb = normalized <= 0.0031308 ? normalized * 12.92
                                                : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return srgb * 255.0;
}

double chromaticAdaptation(double component)
{
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted)
{
    const double adaptedAbs = std::abs(adapted);
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// CAM16 hue of a linear RGB colour, in radians.
double hueOf(const Vec3 &linrgb)
{
    const Vec3 scaled = multiply(linrgb, scaledDiscountFromLinrgb);
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    const double redGreen = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double yellowBlue = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(yellowBlue, redGreen);
}

bool areInCyclicOrder(double a, double b, double c)
{
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// The point where segment source-target crosses the plane `axis` = coordinate.
Vec3 setCoordinate(const Vec3 &source, double coordinate, const Vec3 &target, int axis)
{
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    return {
        source[0] + (target[0] - source[0]) * t,
        source[1] + (target[1] - source[1]) * t,
        source[2] + (target[2] - source[2]) * t,
    };
}

bool isBounded(double x)
{
    return 0.0 <= x && x <= 100.0;
}

// The nth (0..11) candidate vertex of the polygon where the plane of luminance y cuts the RGB
// cube: two channels at 0 or 100, the third solved for y; none when that falls outside 0..100.
std::optional<Vec3> nthVertex(double y, int n)
{
    const auto [kR, kG, kB] = yFromLinrgb;
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    Vec3 vertex;
    double solved;
    if (n < 4) {
        solved = (y - coordA * kG - coordB * kB) / kR;
        vertex = {solved, coordA, coordB};
    } else if (n < 8) {
        solved = (y - coordB * kR - coordA * kB) / kG;
        vertex = {coordB, solved, coordA};
    } else {
        solved = (y - coordA * kR - coordB * kG) / kB;
        vertex = {coordA, coordB, solved};
    }
    if (!isBounded(solved))
        return std::nullopt;
    return vertex;
}

// The two neighbouring vertices of the luminance-y polygon whose hues enclose targetHue.
std::pair<Vec3, Vec3> bisectToSegment(double y, double targetHue)
{
    Vec3 left{-1.0, -1.0, -1.0};
    Vec3 right = left;
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const std::optional<Vec3> mid = nthVertex(y, n);
        if (!mid)
            continue;
        const double midHue = hueOf(*mid);
        if (!initialized) {
            left = right = *mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = *mid;
                rightHue = midHue;
            } else {
                left = *mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

// Linear values where an sRGB channel rounds from one 8-bit value to the next: the bisection
// only needs to stop on these, since nothing between two of them changes the result.
const std::array<double, 255> &criticalPlanes()
{
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> result;
        for (int i = 0; i < 255; ++i) {
            const double normalized = (i + 0.5) / 255.0;
            result[i] = normalized <= 0.040449936
                            ? normalized / 12.92 * 100.0
                            : std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
        }
        return result;
    }();
    return planes;
}

int criticalPlaneBelow(double x)
{
    return static_cast<int>(std::floor(x - 0.5));
}

int criticalPlaneAbove(double x)
{
    return static_cast<int>(std::ceil(x - 0.5));
}

// The colour on the surface of the RGB cube with luminance y and hue targetHue.
Vec3 bisectToLimit(double y, double targetHue)
{
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        int lPlane;
        int rPlane;
        if (left[axis] < right[axis]) {
            lPlane = criticalPlaneBelow(trueDelinearized(left[axis]));
            rPlane = criticalPlaneAbove(trueDelinearized(right[axis]));
        } else {
            lPlane = criticalPlaneAbove(trueDelinearized(left[axis]));
            rPlane = criticalPlaneBelow(trueDelinearized(right[axis]));
        }
        for (int i = 0; i < 8 && std::abs(rPlane - lPlane) > 1; ++i) {
            const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, criticalPlanes()[mPlane], right, axis);
            const double midHue = hueOf(mid);
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return {(left[0] + right[0]) / 2, (left[1] + right[1]) / 2, (left[2] + right[2]) / 2};
}

// The colour of exactly that hue, chroma and luminance y, if sRGB holds it. Inverts CAM16
// for a guessed J and refines J by Newton's method, taking 2 * Y(J) / J as dY/dJ.
std::optional<QRgb> findResultByJ(double hueRadians, double chroma, double y)
{
    const ViewingConditions &vc = standardViewingConditions();
    const double tInnerCoeff = 1 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);

    double j = std::sqrt(y) * 11.0;
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        const double alpha = chroma / std::sqrt(jNormalized);  // j stays positive
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled = {inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                             inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = multiply(scaled, linrgbFromScaledDiscount);
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return std::nullopt;
        const double fnj = yFromLinrgb[0] * linrgb[0] + yFromLinrgb[1] * linrgb[1]
                         + yFromLinrgb[2] * linrgb[2];
        if (fnj <= 0)
            return std::nullopt;
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return std::nullopt;
            return argbFromLinrgb(linrgb);
        }
        j = j - (fnj - y) * j / (2 * fnj);
    }
    return std::nullopt;
}

} // namespace

Hct Hct::fromArgb(QRgb argb)
{
    const Cam16 cam = cam16FromArgb(argb);
    return {cam.hue, cam.chroma, lstarFromArgb(argb)};
}

QRgb argbFromHct(double hue, double chroma, double tone)
{
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999) {
        const int grey = linearToSrgb(yFromLstar(tone));
        return qRgb(grey, grey, grey);
    }
    const double degrees = std::fmod(hue, 360.0);
    const double hueRadians = (degrees < 0 ? degrees + 360.0 : degrees) / 180 * pi;
    const double y = yFromLstar(tone);
    if (const std::optional<QRgb> exact = findResultByJ(hueRadians, chroma, y))
        return *exact;
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}
