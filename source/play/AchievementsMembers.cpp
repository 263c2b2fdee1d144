// Scripts reach the achievement statics by name. The table is read-only (its rows are the icon
// cells and the pop-up texts); the map takes only a record of flags and the count a number, so no
// write can leave a state that a later unlock or save cannot use.
#include "play/Achievements.hpp"
#include "reflect/ClassBuilder.hpp"

// The function-local static runs the lambda on the first call and keeps its result, so later calls
// register nothing twice.
void Achievements::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<Achievements> builder("Achievements");
        builder
            .staticProperty("achievementsStuff",
                            [] {
                                // Built anew on each read, one array per row in the order name,
                                // description, id, hidden. Changes a script makes to the result do
                                // not reach the table.
                                Value rows = Value::array();
                                for (const auto& row : achievementsStuff)
                                    rows.getArray()->push_back(
                                        Value::array({row.name, row.description, row.id, row.hidden}));
                                return rows;
                            })
            .staticField("henchmenDeath", &henchmenDeath)
            .staticMethod("unlockAchievement",
                          [](const std::vector<Value>& args) {
                              // A call without arguments does nothing here, while the two queries
                              // below answer it with false and -1.
                              if (!args.empty()) unlockAchievement(args[0].toString());
                          })
            .staticMethod("isAchievementUnlocked",
                          [](const std::vector<Value>& args) {
                              return Value(!args.empty() && isAchievementUnlocked(args[0].toString()));
                          })
            .staticMethod("getAchievementIndex",
                          [](const std::vector<Value>& args) {
                              return Value(args.empty() ? -1 : getAchievementIndex(args[0].toString()));
                          })
            .staticMethod("loadAchievements", [](const std::vector<Value>&) { loadAchievements(); });

        // Described by hand, not as a plain static field, because the value is converted in both
        // directions and checked on writing.
        Member map;
        map.name = "achievementsMap";
        map.isStatic = true;
        map.get = [](void*, const Place&) {
            // The script gets a copy: to change a flag it has to assign a whole record back.
            Value out = Value::record();
            for (const auto& [id, unlocked] : achievementsMap) out.getRecord()->set(id, unlocked);
            return out;
        };
        map.set = [](void*, const Value& v) -> std::optional<std::string> {
            auto record = v.getRecord();
            if (!record) return "cannot set achievementsMap: expected a record of flags";
            // Flags are gathered aside so that a bad entry leaves the old map intact: {"hype":
            // true, "toastie": 1} returns the error and unlocks neither. An accepted record
            // replaces the map, so ids missing from it are locked again.
            std::map<std::string, bool> flags;
            for (const auto& [id, unlocked] : *record) {
                if (!unlocked.isBool()) return "cannot set achievementsMap." + id + ": expected a flag";
                flags[id] = unlocked.toBool();
            }
            achievementsMap = std::move(flags);
            return std::nullopt;
        };
        builder.info().addMember(std::move(map));
        return true;
    }();
    (void)registered;
}
