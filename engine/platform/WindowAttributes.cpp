/*
 * Turns command-line text into window settings before the window is opened. argumentsFrom copies
 * argv into strings, and applyArguments sorts them into window overrides and free parameters,
 * using the two parsers below, which return nullopt for text they don't accept. Arguments apply in
 * order, so the last one for a name wins.
 */
#include "platform/WindowAttributes.hpp"

#include <cctype>
#include <cstdlib>

#include "core/Log.hpp"

namespace {

std::optional<bool> parseBool(const std::string& v) {
    std::string s;
    // The unsigned char cast matters because tolower is undefined for negative char values, which
    // non-ASCII bytes can be.
    for (char c : v) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

std::optional<int> parseInt(const std::string& v) {
    // Without this, strtol would stop at once on the terminator and an empty value would pass as
    // 0.
    if (v.empty()) return std::nullopt;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // The end check rejects trailing text such as "12px". Overflowing input comes back from strtol
    // as the largest or smallest long, so the range check catches it before the cast to int.
    if (*end != '\0' || n < -100000 || n > 100000) return std::nullopt;  // no real window is larger
    return static_cast<int>(n);
}

}  // namespace

std::vector<std::string> WindowAttributes::argumentsFrom(int argc, char** argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
}

void WindowAttributes::applyArguments(const std::vector<std::string>& args) {
    static const std::string PREFIX = "--window-";
    for (const auto& arg : args) {
        auto eq = arg.find('=');
        if (arg.rfind(PREFIX, 0) != 0) {
            // Splits at the first '=', so "a=b=c" stores "b=c" under "a". Arguments with no '=' or
            // with an empty name are dropped without a trace.
            if (eq != std::string::npos && eq > 0) parameters[arg.substr(0, eq)] = arg.substr(eq + 1);
            continue;
        }
        if (eq == std::string::npos) {
            Log::trace("command line: " + arg + " has no value; ignored");
            continue;
        }
        // The prefix contains no '=', so eq is at least PREFIX.size() and the subtraction cannot
        // wrap. "--window-width=800" gives "width" and "800".
        std::string name = arg.substr(PREFIX.size(), eq - PREFIX.size());
        std::string value = arg.substr(eq + 1);

        // Both setters leave the field as it was when the value does not parse.
        auto setBool = [&](bool& field) {
            if (auto b = parseBool(value))
                field = *b;
            else
                Log::trace("command line: " + arg + ": not a boolean; ignored");
        };
        // Takes auto& because width and height are int while x and y are std::optional<int>; an x
        // or y that stays unset makes Window::open centre the window on that axis.
        auto setInt = [&](auto& field) {
            if (auto n = parseInt(value))
                field = *n;
            else
                Log::trace("command line: " + arg + ": not a whole number; ignored");
        };

        if (name == "width")
            setInt(width);
        else if (name == "height")
            setInt(height);
        else if (name == "x")
            setInt(x);
        else if (name == "y")
            setInt(y);
        else if (name == "fullscreen")
            setBool(fullscreen);
        else if (name == "resizable")
            setBool(resizable);
        else if (name == "borderless")
            setBool(borderless);
        else if (name == "hidden")
            setBool(hidden);
        else if (name == "maximized")
            setBool(maximized);
        else if (name == "minimized")
            setBool(minimized);
        else if (name == "alwaysontop" || name == "alwaysOnTop")
            setBool(alwaysOnTop);
        else if (name == "allow-high-dpi" || name == "allowHighDPI")
            setBool(allowHighDPI);
        else if (name == "antialiasing")
            setInt(context.antialiasing);
        else if (name == "depth")
            setBool(context.depth);
        else if (name == "stencil")
            setBool(context.stencil);
        else if (name == "vsync")
            setBool(context.vsync);
        else if (name == "hardware")
            setBool(context.hardware);
        else if (name == "colordepth" || name == "colorDepth")
            setInt(context.colorDepth);
        else if (name == "context")
            context.type = value;
        else
            Log::trace("command line: unknown window attribute \"" + name + "\"; ignored");
    }
}
