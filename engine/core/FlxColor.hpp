/*
 * A colour packed into one 32-bit integer, with conversions to and from channels,
 * hue/saturation/brightness and text. The float and HSB constructors end in fromRGB, which clamps
 * each channel before packing, while the integer constructor and fromString take the bits as they
 * are. Nothing is cached: hue, brightness and saturation are worked out from the packed channels
 * on each call, so they carry the rounding to 8 bits.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/NumberCast.hpp"

// 0xAARRGGBB, as the engine writes colours.
struct FlxColor {
    uint32_t value = 0xFFFFFFFF;

    constexpr FlxColor() = default;
    // Implicit both ways, so a colour and a plain integer mix freely; comparisons and arithmetic
    // act on the whole packed value, not on channels.
    constexpr FlxColor(uint32_t argb) : value(argb) {}
    constexpr operator uint32_t() const { return value; }

    // For 0xFF8B4513 the four shifts give 255, 139, 69 and 19.
    constexpr int alpha() const { return (value >> 24) & 0xFF; }
    constexpr int red() const { return (value >> 16) & 0xFF; }
    constexpr int green() const { return (value >> 8) & 0xFF; }
    constexpr int blue() const { return value & 0xFF; }
    constexpr double alphaFloat() const { return alpha() / 255.0; }
    constexpr double redFloat() const { return red() / 255.0; }
    constexpr double greenFloat() const { return green() / 255.0; }
    constexpr double blueFloat() const { return blue() / 255.0; }

    static constexpr FlxColor fromRGB(int r, int g, int b, int a = 255) {
        // Without the clamp a channel above 255 would spill into its neighbour: 300 becomes 255
        // and -5 becomes 0. The unsigned result also keeps the shift by 24 from overflowing a
        // signed int.
        auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
        return FlxColor((c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b));
    }

    // Channels from 0 to 1; out-of-range values are clamped.
    static FlxColor fromRGBFloat(double r, double g, double b, double a = 1.0) {
        return fromRGB(channel(r), channel(g), channel(b), channel(a));
    }

    // Hue in degrees (any value, taken modulo 360), saturation and brightness from 0 to 1.
    static FlxColor fromHSB(double hue, double saturation, double brightness, double alpha = 1.0) {
        // `chroma` is the spread between the largest and smallest channel, and `match` is the
        // smallest. Hue 30 with full saturation and brightness gives chroma 1, match 0, sector 0.5
        // and mid 0.5, so case 0 returns red 1, green 0.5, blue 0.
        double chroma = brightness * saturation;
        double match = brightness - chroma;
        hue = std::fmod(hue, 360.0);
        // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
        if (hue < 0) hue += 360.0;
        double sector = hue / 60.0;
        double mid = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1)) + match;
        double top = chroma + match;
        switch (Std::toInt(sector)) {
            case 0:
                return fromRGBFloat(top, mid, match, alpha);
            case 1:
                return fromRGBFloat(mid, top, match, alpha);
            case 2:
                return fromRGBFloat(match, top, mid, alpha);
            case 3:
                return fromRGBFloat(match, mid, top, alpha);
            case 4:
                return fromRGBFloat(mid, match, top, alpha);
            // Sector 5, and also 6: a tiny negative hue can round to exactly 360 above, where
            // `mid` equals `match` and the result is red, as for hue 0.
            default:
                return fromRGBFloat(top, match, mid, alpha);
        }
    }

    // Degrees from 0 (red) up to 360.
    double hue() const {
        constexpr double PI = 3.14159265358979323846;
        // The angle of the colour on the wheel. Pure blue gives atan2(-1.73, -1), which is -120
        // degrees and is returned as 240. Greys have both arguments 0 and get hue 0.
        double hueRad = std::atan2(std::sqrt(3.0) * (greenFloat() - blueFloat()),
                                   2 * redFloat() - greenFloat() - blueFloat());
        double h = hueRad != 0 ? 180.0 / PI * hueRad : 0.0;
        return h < 0 ? h + 360.0 : h;
    }
    // 0 to 1: the largest channel.
    double brightness() const {
        double m = redFloat() > greenFloat() ? redFloat() : greenFloat();
        return m > blueFloat() ? m : blueFloat();
    }
    // 0 to 1: the spread of the channels relative to the brightness.
    double saturation() const {
        double lo = redFloat() < greenFloat() ? redFloat() : greenFloat();
        lo = lo < blueFloat() ? lo : blueFloat();
        double b = brightness();
        // Black has no spread to measure and would divide by zero, so it counts as unsaturated.
        return b == 0 ? 0.0 : (b - lo) / b;
    }

    // "0xAARRGGBB" (upper-case digits); without alpha "0xRRGGBB"; without prefix the digits only.
    std::string toHexString(bool withAlpha = true, bool withPrefix = true) const {
        // The longest text is "0x", eight digits and the terminator, 11 bytes.
        char buf[16];
        if (withAlpha)
            std::snprintf(buf, sizeof buf, "%s%08X", withPrefix ? "0x" : "", value);
        else
            std::snprintf(buf, sizeof buf, "%s%06X", withPrefix ? "0x" : "", value & 0xFFFFFFu);
        return buf;
    }
    // "#RRGGBB".
    std::string toWebString() const {
        char buf[16];
        // The mask is needed because %06X sets only a minimum width: an opaque colour would
        // otherwise print eight digits.
        std::snprintf(buf, sizeof buf, "#%06X", value & 0xFFFFFFu);
        return buf;
    }

    // "0xRRGGBB", "#RRGGBB" (opaque), "0xAARRGGBB", "#AARRGGBB" in either case, or the name of one
    // of the colours below ("red", "White"); blanks around it are ignored. Nothing otherwise.
    static std::optional<FlxColor> fromString(std::string_view text) {
        auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        while (!text.empty() && blank(text.front())) text.remove_prefix(1);
        while (!text.empty() && blank(text.back())) text.remove_suffix(1);
        std::string_view digits;
        // A bare "0x" or "#" leaves `digits` empty, falls through to the names and matches none.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
            digits = text.substr(2);
        else if (text.size() > 1 && text[0] == '#')
            digits = text.substr(1);
        if (!digits.empty()) {
            // Once a prefix is seen the text is never tried as a name. The length check also keeps
            // the value within 32 bits.
            if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
            uint32_t v = 0;
            for (char c : digits) {
                int d = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
                if (d < 0) return std::nullopt;
                v = v * 16 + static_cast<uint32_t>(d);
            }
            // Six digits carry no alpha, so it is filled in: "#FF0000" becomes 0xFFFF0000. With
            // eight digits the alpha is taken as written, even 00.
            if (digits.size() == 6) v |= 0xFF000000u;
            return FlxColor(v);
        }
        struct Named {
            std::string_view name;
            uint32_t value;
        };
        // Only the input is lowered before comparing, so a name added here must be in lower case
        // to be found.
        static constexpr Named NAMES[] = {{"transparent", TRANSPARENT},
                                          {"white", WHITE},
                                          {"gray", GRAY},
                                          {"black", BLACK},
                                          {"green", GREEN},
                                          {"lime", LIME},
                                          {"yellow", YELLOW},
                                          {"orange", ORANGE},
                                          {"red", RED},
                                          {"purple", PURPLE},
                                          {"blue", BLUE},
                                          {"brown", BROWN},
                                          {"pink", PINK},
                                          {"magenta", MAGENTA},
                                          {"cyan", CYAN}};
        for (const auto& n : NAMES) {
            // Equal lengths keep the index below within both strings.
            if (n.name.size() != text.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < text.size() && same; ++i) {
                char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
                same = c == n.name[i];
            }
            if (same) return FlxColor(n.value);
        }
        return std::nullopt;
    }

    // Each channel (alpha included) `factor` of the way from color1 to color2, truncated.
    static FlxColor interpolate(FlxColor color1, FlxColor color2, double factor = 0.5) {
        // From 0 to 255 at 0.5 gives 127.5, cut to 127. The factor itself is not limited: from 0
        // to 200 at 2 gives 400, which fromRGB clamps to 255.
        auto mix = [factor](int a, int b) { return Std::toInt((b - a) * factor + a); };
        return fromRGB(mix(color1.red(), color2.red()), mix(color1.green(), color2.green()),
                       mix(color1.blue(), color2.blue()), mix(color1.alpha(), color2.alpha()));
    }

    // Plain integers, since a class cannot hold constexpr members of its own type while it is
    // still being defined. LIME is the full green channel; GREEN is about half of it.
    static constexpr uint32_t TRANSPARENT = 0x00000000;
    static constexpr uint32_t WHITE = 0xFFFFFFFF;
    static constexpr uint32_t GRAY = 0xFF808080;
    static constexpr uint32_t BLACK = 0xFF000000;
    static constexpr uint32_t GREEN = 0xFF008000;
    static constexpr uint32_t LIME = 0xFF00FF00;
    static constexpr uint32_t YELLOW = 0xFFFFFF00;
    static constexpr uint32_t ORANGE = 0xFFFFA500;
    static constexpr uint32_t RED = 0xFFFF0000;
    static constexpr uint32_t PURPLE = 0xFF800080;
    static constexpr uint32_t BLUE = 0xFF0000FF;
    static constexpr uint32_t BROWN = 0xFF8B4513;
    static constexpr uint32_t PINK = 0xFFFFC0CB;
    static constexpr uint32_t MAGENTA = 0xFFFF00FF;
    static constexpr uint32_t CYAN = 0xFF00FFFF;

private:
    static int channel(double v) {
        // Written as a negated test because every ordered comparison with NaN is false: `v <= 0`
        // would let it through to the rounding.
        double c = !(v > 0) ? 0 : (v > 1 ? 1 : v);  // NaN too
        return Std::roundToInt(c * 255.0);
    }
};
