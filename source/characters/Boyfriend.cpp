#include "characters/Boyfriend.hpp"

#include "reflect/ClassBuilder.hpp"

namespace {
// A miss animation hands back to the idle part-way in, so the recovery does not restart the
// whole dance: frame 10 (the eleventh).
constexpr int IDLE_RESUME_FRAME = 10;
}  // namespace

Boyfriend::Boyfriend(double x0, double y0, const std::string& character)
    : Character(x0, y0, character, true) {
    startedDeath = false;
    if (onMainThread()) registerMembers();
}

void Boyfriend::update(double elapsed) {
    ensureBuilt();
    if (!debugMode && animation.curAnim()) {
        // The play screen compares this with the same step-based limit as the opponent's hold.
        if (animation.name().starts_with("sing"))
            holdTimer += elapsed;
        else
            holdTimer = 0;

        if (animation.name().ends_with("miss") && animation.finished())
            playAnim("idle", true, false, IDLE_RESUME_FRAME);

        if (animation.name() == "firstDeath" && animation.finished() && startedDeath) playAnim("deathLoop");
    }
    Character::update(elapsed);
}

void Boyfriend::registerMembers() {
    static const bool registered = [] {
        Character::registerMembers();
        ClassBuilder<Boyfriend>("Boyfriend")
            .parent("Character")
            .field("startedDeath", &Boyfriend::startedDeath);
        return true;
    }();
    (void)registered;
}
