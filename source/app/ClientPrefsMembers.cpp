/*
 * Builds the tables through which scripts read and write the preferences and the score maps by
 * name. Plain fields go through ClassBuilder; those that need a range, a shape or a map conversion
 * get a hand-built Member whose get and set lambdas hold a pointer to the static. A write is
 * converted into a local value, checked, and only then moved into the static, so a refused write
 * changes nothing and returns its reason as text. The pointers lead into ClientPrefs::values,
 * which is reset by assignment in place, so they stay valid afterwards.
 */
#include "app/ClientPrefsMembers.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Highscore.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {

// A static member whose writes go through ValueConvert<T> and then `check`, which may refuse the
// converted value with a reason.
template <class T>
Member checkedStatic(std::string name, T* ptr, std::function<std::optional<std::string>(const T&)> check) {
    Member m;
    m.name = name;
    m.isStatic = true;
    m.get = [ptr](void*, const Place&) { return ValueConvert<T>::to(*ptr); };
    // An empty optional means the write succeeded. With framerate, 300 converts to an int, fails
    // the check and returns "cannot set framerate: expected 60 to 240", and the old rate stays.
    m.set = [ptr, name, check](void*, const Value& v) -> std::optional<std::string> {
        T converted{};
        if (auto error = ValueConvert<T>::from(v, converted)) return "cannot set " + name + ": " + *error;
        if (check)
            if (auto error = check(converted)) return "cannot set " + name + ": " + *error;
        *ptr = std::move(converted);
        return std::nullopt;
    };
    return m;
}

// A map from text to E, seen by scripts as a record (a copy: writes go through the whole map).
template <class E>
Member mapStatic(std::string name, std::map<std::string, E>* ptr,
                 std::function<std::optional<std::string>(const E&)> check = nullptr) {
    Member m;
    m.name = name;
    m.isStatic = true;
    m.get = [ptr](void*, const Place&) {
        // Each read builds a new record, so a script that edits the record it got has to assign it
        // back for the edit to count.
        Value out = Value::record();
        for (const auto& [key, element] : *ptr) out.getRecord()->set(key, ValueConvert<E>::to(element));
        return out;
    };
    m.set = [ptr, name, check](void*, const Value& v) -> std::optional<std::string> {
        auto record = v.getRecord();
        if (!record) return "cannot set " + name + ": expected a record, got " + std::string(v.describe());
        // The new map starts empty and replaces the old one whole: a key the script leaves out is
        // gone after the write. One bad element refuses the entire record, and the error names it
        // as member.key.
        std::map<std::string, E> converted;
        for (const auto& [key, element] : *record) {
            E typed{};
            std::optional<std::string> error = ValueConvert<E>::from(element, typed);
            if (!error && check) error = check(typed);
            if (error) return "cannot set " + name + "." + key + ": " + *error;
            converted[key] = std::move(typed);
        }
        *ptr = std::move(converted);
        return std::nullopt;
    };
    return m;
}

// Only the count is checked, so -1 passes as a key code, while a list of one or three codes is
// refused.
std::optional<std::string> twoKeys(const std::vector<int>& keys) {
    if (keys.size() != 2) return "expected two key codes";
    return std::nullopt;
}

}  // namespace

void registerClientPrefsMembers() {
    // The initializer of a function-local static runs once, which is what makes repeated calls
    // harmless.
    static const bool registered = [] {
        using P = ClientPrefs;
        ClassBuilder<P> prefs("ClientPrefs");
        prefs.staticField("downScroll", &P::downScroll)
            .staticField("middleScroll", &P::middleScroll)
            .staticField("showFPS", &P::showFPS)
            .staticField("flashing", &P::flashing)
            .staticField("globalAntialiasing", &P::globalAntialiasing)
            .staticField("noteSplashes", &P::noteSplashes)
            .staticField("lowQuality", &P::lowQuality)
            .staticField("cursing", &P::cursing)
            .staticField("violence", &P::violence)
            .staticField("camZooms", &P::camZooms)
            .staticField("hideHud", &P::hideHud)
            .staticField("noteOffset", &P::noteOffset)
            .staticField("imagesPersist", &P::imagesPersist)
            .staticField("ghostTapping", &P::ghostTapping)
            .staticField("hideTime", &P::hideTime)
            .staticMethod("loadPrefs", [](const std::vector<Value>&) { P::loadPrefs(); })
            .staticMethod("saveSettings", [](const std::vector<Value>&) { P::saveSettings(); })
            .staticMethod("reloadControls", [](const std::vector<Value>&) { P::reloadControls(); });
        // The members below need a check or a map conversion, so they are added to the class info
        // directly.
        auto& info = prefs.info();
        info.addMember(
            checkedStatic<int>("framerate", &P::framerate, [](const int& rate) -> std::optional<std::string> {
                if (rate < P::MIN_FRAMERATE || rate > P::MAX_FRAMERATE)
                    return "expected " + std::to_string(P::MIN_FRAMERATE) + " to " +
                           std::to_string(P::MAX_FRAMERATE);
                return std::nullopt;
            }));
        info.addMember(checkedStatic<std::vector<std::vector<int>>>(
            "arrowHSV", &P::arrowHSV,
            [](const std::vector<std::vector<int>>& rows) -> std::optional<std::string> {
                // Both dimensions must match. An empty list already fails here, and four rows of
                // which one has two numbers fail in the loop.
                bool shaped = rows.size() == static_cast<std::size_t>(P::LANES);
                for (const auto& row : rows)
                    shaped = shaped && row.size() == static_cast<std::size_t>(P::HSV_PARTS);
                // The text spells out LANES and HSV_PARTS, so it has to change along with them.
                if (!shaped) return "expected 4 rows of 3 numbers";
                return std::nullopt;
            }));
        info.addMember(mapStatic<std::vector<int>>("keyBinds", &P::keyBinds, twoKeys));
        // The reset of the controls screen copies from it; it never changes after start-up.
        Member defaults;
        defaults.name = "defaultKeys";
        defaults.isStatic = true;
        defaults.readOnly = true;
        defaults.get = [](void*, const Place&) -> Value {
            // Until startControls has run there is no copy, and a script reads an empty Value
            // instead of a record.
            if (!P::defaultKeys) return {};
            Value out = Value::record();
            for (const auto& [key, keys] : *P::defaultKeys)
                out.getRecord()->set(key, ValueConvert<std::vector<int>>::to(keys));
            return out;
        };
        info.addMember(std::move(defaults));

        auto& scores = ClassBuilder<Highscore>("Highscore").info();
        // No check is passed for the score maps, so conversion to the element type is the only
        // condition on a write.
        scores.addMember(mapStatic<int>("weekScores", &Highscore::weekScores));
        scores.addMember(mapStatic<int>("songScores", &Highscore::songScores));
        scores.addMember(mapStatic<double>("songRating", &Highscore::songRating));
        return true;
    }();
    (void)registered;
}
