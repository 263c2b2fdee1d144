/*
 * Maps progress t, from 0 to 1, to eased progress, and finds such a curve by its name. Each
 * function is pure and keeps no state. In general an In curve starts slowly, its Out curve is the
 * same shape turned around, and InOut joins a half-size copy of each at t = 0.5. Back and elastic
 * curves leave the range 0 to 1 on the way, so users of the result must cope with that.
 */
#include "tween/FlxEase.hpp"

#include <cctype>
#include <cmath>
#include <string>

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr double PI_HALF = PI / 2;

// Overshoot of the back curves: 10% past the end (Penner's constant).
constexpr double BACK_OVERSHOOT = 1.70158;

// Bounce: four arcs whose boundaries sit at 1/2.75, 2/2.75, 2.5/2.75 of the way.
constexpr double B1 = 1 / 2.75;
// B1, B2 and B4 are where arcs meet; B3, B5 and B6 are the middles of the second, third and fourth
// arc, where each is lowest.
constexpr double B2 = 2 / 2.75;
constexpr double B3 = 1.5 / 2.75;
constexpr double B4 = 2.5 / 2.75;
constexpr double B5 = 2.25 / 2.75;
constexpr double B6 = 2.625 / 2.75;
// This is 2.75 squared, so the first arc reaches exactly 1 at B1 in theory. The constants added in
// `bounceOut` lift the later arcs to touch 1 as well: half of the second is 0.5/2.75 wide, which
// gives 0.25 + 0.75.
constexpr double BOUNCE_SCALE = 7.5625;

// Elastic: amplitude 1, one wobble every 0.4 of the run.
constexpr double ELASTIC_AMPLITUDE = 1.0;
constexpr double ELASTIC_PERIOD = 0.4;

// Curves that only approach their ends (expo, elastic), or miss them by rounding, are pinned there.
template <class F>
double pinned(double t, F curve) {
    // Also holds any t outside the range at the nearer end.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return curve(t);
}
}  // namespace

double FlxEase::linear(double t) {
    return t;
}

double FlxEase::quadIn(double t) {
    return t * t;
}
double FlxEase::quadOut(double t) {
    // The same as 1 - (1 - t)², so t = 0.5 gives 0.75.
    return -t * (t - 2);
}
double FlxEase::quadInOut(double t) {
    // Both halves give 0.5 at the middle, so the curve has no jump; the factor 2 is what makes
    // them meet. The higher powers need 4, 8 and 16 for the same reason.
    return t <= 0.5 ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2;
}

double FlxEase::cubeIn(double t) {
    return t * t * t;
}
double FlxEase::cubeOut(double t) {
    double u = t - 1;
    return 1 + u * u * u;
}
double FlxEase::cubeInOut(double t) {
    if (t <= 0.5) return t * t * t * 4;
    double u = t - 1;
    return 1 + u * u * u * 4;
}

double FlxEase::quartIn(double t) {
    return t * t * t * t;
}
double FlxEase::quartOut(double t) {
    double u = t - 1;
    return 1 - u * u * u * u;
}
double FlxEase::quartInOut(double t) {
    if (t <= 0.5) return t * t * t * t * 8;
    double u = t * 2 - 2;
    return (1 - u * u * u * u) / 2 + 0.5;
}

double FlxEase::quintIn(double t) {
    return t * t * t * t * t;
}
double FlxEase::quintOut(double t) {
    double u = t - 1;
    return u * u * u * u * u + 1;
}
double FlxEase::quintInOut(double t) {
    double u = t * 2;
    if (u < 1) return u * u * u * u * u / 2;
    u -= 2;
    return (u * u * u * u * u + 2) / 2;
}

double FlxEase::smoothStepIn(double t) {
    // The first half of the full curve, stretched to double size both ways: t = 1 reads it at 0.5
    // and doubles that 0.5 to 1.
    return 2 * smoothStepInOut(t / 2);
}
double FlxEase::smoothStepOut(double t) {
    // The second half, stretched likewise; subtracting 1 brings its start at 0.5 down to 0.
    return 2 * smoothStepInOut(t / 2 + 0.5) - 1;
}
double FlxEase::smoothStepInOut(double t) {
    return t * t * (t * -2 + 3);
}

double FlxEase::smootherStepIn(double t) {
    return 2 * smootherStepInOut(t / 2);
}
double FlxEase::smootherStepOut(double t) {
    return 2 * smootherStepInOut(t / 2 + 0.5) - 1;
}
double FlxEase::smootherStepInOut(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double FlxEase::sineIn(double t) {
    return pinned(t, [](double x) { return -std::cos(PI_HALF * x) + 1; });
}
double FlxEase::sineOut(double t) {
    return pinned(t, [](double x) { return std::sin(PI_HALF * x); });
}
double FlxEase::sineInOut(double t) {
    return pinned(t, [](double x) { return -std::cos(PI * x) / 2 + 0.5; });
}

double FlxEase::bounceIn(double t) {
    // The Out curve turned around in both time and value, so the small bounces come first.
    return 1 - bounceOut(1 - t);
}
double FlxEase::bounceOut(double t) {
    if (t < B1) return BOUNCE_SCALE * t * t;
    if (t < B2) return BOUNCE_SCALE * (t - B3) * (t - B3) + 0.75;
    if (t < B4) return BOUNCE_SCALE * (t - B5) * (t - B5) + 0.9375;
    // Only the last arc is pinned, as only it reaches t = 1, where rounding could miss the end.
    return pinned(t, [](double x) { return BOUNCE_SCALE * (x - B6) * (x - B6) + 0.984375; });
}
double FlxEase::bounceInOut(double t) {
    return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
}

double FlxEase::circIn(double t) {
    // Needs t within 0 to 1: past 1 the root is taken of a negative number and the result is NaN.
    return -(std::sqrt(1 - t * t) - 1);
}
double FlxEase::circOut(double t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
double FlxEase::circInOut(double t) {
    if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) / -2;
    double u = t * 2 - 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

double FlxEase::expoIn(double t) {
    // Unpinned, the start would be 2^-10, about 0.001, and not 0.
    return pinned(t, [](double x) { return std::pow(2, 10 * (x - 1)); });
}
double FlxEase::expoOut(double t) {
    return pinned(t, [](double x) { return -std::pow(2, -10 * x) + 1; });
}
double FlxEase::expoInOut(double t) {
    return pinned(t, [](double x) {
        return x < 0.5 ? std::pow(2, 10 * (x * 2 - 1)) / 2 : (-std::pow(2, -10 * (x * 2 - 1)) + 2) / 2;
    });
}

// Pinned: (overshoot + 1) - overshoot is not exactly 1 in doubles.
double FlxEase::backIn(double t) {
    // Goes below 0 first: t = 0.5 gives about -0.088, and `backOut` correspondingly about 1.088.
    return pinned(t, [](double x) { return x * x * ((BACK_OVERSHOOT + 1) * x - BACK_OVERSHOOT); });
}
double FlxEase::backOut(double t) {
    return pinned(t, [](double x) {
        double u = x - 1;
        return 1 + u * u * ((BACK_OVERSHOOT + 1) * u + BACK_OVERSHOOT);
    });
}
double FlxEase::backInOut(double t) {
    return t < 0.5 ? backIn(t * 2) / 2 : backOut(t * 2 - 1) / 2 + 0.5;
}

namespace {
// Phase shift that makes the sine start at its trough (so the curve meets 0 and 1).
double elasticShift() {
    // With amplitude 1 this is a quarter of the period, 0.1. An amplitude below 1 would put asin
    // out of its domain.
    return ELASTIC_PERIOD / (2 * PI) * std::asin(1 / ELASTIC_AMPLITUDE);
}
}  // namespace

double FlxEase::elasticIn(double t) {
    return pinned(t, [](double x) {
        double u = x - 1;
        return -(ELASTIC_AMPLITUDE * std::pow(2, 10 * u) *
                 std::sin((u - elasticShift()) * (2 * PI) / ELASTIC_PERIOD));
    });
}
double FlxEase::elasticOut(double t) {
    // At x = 0 the sine is -1 and the sum 0; at x = 0.1 it crosses 1, and at x = 0.2 it overshoots
    // to 1.25 before the wobble dies down.
    return pinned(t, [](double x) {
        return ELASTIC_AMPLITUDE * std::pow(2, -10 * x) *
                   std::sin((x - elasticShift()) * (2 * PI) / ELASTIC_PERIOD) +
               1;
    });
}
double FlxEase::elasticInOut(double t) {
    return pinned(t,
                  [](double x) { return x < 0.5 ? elasticIn(x * 2) / 2 : elasticOut(x * 2 - 1) / 2 + 0.5; });
}

// Ignores case and surrounding blanks, so " QuadIn " finds quadIn. An empty or unknown name gives
// linear without a report, so the caller gets a usable function either way.
EaseFunction FlxEase::fromName(std::string_view name) {
    size_t begin = 0, end = name.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(name[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(name[end - 1]))) --end;
    std::string key;
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (char c : name.substr(begin, end - begin))
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    struct Entry {
        const char* name;
        EaseFunction fn;
    };
    // Keys must be in lower case, since the name is lowered before the comparison; a capital here
    // would never match.
    static constexpr Entry TABLE[] = {
        {"linear", linear},
        {"quadin", quadIn},
        {"quadout", quadOut},
        {"quadinout", quadInOut},
        {"cubein", cubeIn},
        {"cubeout", cubeOut},
        {"cubeinout", cubeInOut},
        {"quartin", quartIn},
        {"quartout", quartOut},
        {"quartinout", quartInOut},
        {"quintin", quintIn},
        {"quintout", quintOut},
        {"quintinout", quintInOut},
        {"smoothstepin", smoothStepIn},
        {"smoothstepout", smoothStepOut},
        {"smoothstepinout", smoothStepInOut},
        {"smootherstepin", smootherStepIn},
        {"smootherstepout", smootherStepOut},
        {"smootherstepinout", smootherStepInOut},
        {"sinein", sineIn},
        {"sineout", sineOut},
        {"sineinout", sineInOut},
        {"bouncein", bounceIn},
        {"bounceout", bounceOut},
        {"bounceinout", bounceInOut},
        {"circin", circIn},
        {"circout", circOut},
        {"circinout", circInOut},
        {"expoin", expoIn},
        {"expoout", expoOut},
        {"expoinout", expoInOut},
        {"backin", backIn},
        {"backout", backOut},
        {"backinout", backInOut},
        {"elasticin", elasticIn},
        {"elasticout", elasticOut},
        {"elasticinout", elasticInOut},
    };
    for (const Entry& e : TABLE)
        if (key == e.name) return e.fn;
    return linear;
}
