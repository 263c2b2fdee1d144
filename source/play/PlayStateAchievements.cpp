// Achievements earned on the play screen and their pop-ups, one after another.
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "play/AchievementObject.hpp"
#include "play/Achievements.hpp"
#include "play/PlayState.hpp"

std::optional<std::string> PlayState::checkForAchievement(const std::vector<std::string>& ids) {
    AchievementContext context;
    context.boyfriendIdled = boyfriendIdled;
    for (int lane = 0; lane < 4; ++lane) context.keysPressed[static_cast<size_t>(lane)] = keysPressed[lane];
    context.ratingPercent = ratingPercent;
    context.songMisses = songMisses;
    context.holdTimer = boyfriend ? boyfriend->holdTimer : 0.0;
    return Achievements::checkForAchievement(ids, context);
}

void PlayState::startAchievement(const std::string& id) {
    // The banner lives in this screen; its end must not keep the screen alive.
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    achievementObj = AchievementObject::show(*this, id, camOther, [self] {
        if (auto s = self.lock()) s->achievementEnd();
    });
}

void PlayState::achievementEnd() {
    achievementObj.reset();
    if (endingSong && !inCutscene) endSong();
}
