// JSON text through the parser, both printers and the lenient readers; the printed forms must
// parse back to the same value. Also feeds the raw bytes to the number readers.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Json.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "core/StringTools.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)Std::parseInt(text);
    (void)Std::parseFloat(text);
    (void)StringTools::split(StringTools::trim(text), ",");

    auto value = Json::parse(text, "fuzz");
    if (!value) return 0;
    for (std::string_view indent : {std::string_view(), std::string_view("\t")}) {
        auto printed = Json::stringify(*value, indent);
        auto again = Json::parse(printed, "fuzz-printed");
        if (!again || *again != *value) std::abort();
    }
    (void)Std::string(*value);
    if (value->is_object()) {
        for (const auto& [key, member] : value->items()) {
            (void)Json::getString(*value, key);
            (void)Json::getInt(*value, key);
            (void)Json::getNumber(*value, key);
            (void)Json::getBool(*value, key);
            (void)Json::getArray(*value, key);
            (void)Json::asInt(Json::at(member, 0));
        }
    }
    return 0;
}
