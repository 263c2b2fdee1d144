// The host's tag utilities and name tables, and the on-screen script text.
#include "LuaFixture.hpp"
#include "play/DebugLuaText.hpp"

namespace {

class TagsTest : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        host = script("");
    }
    std::shared_ptr<StompinLua> host;
};

TEST_F(TagsTest, CameraNamesAreLowerCasedButNotTrimmed) {
    // The blank in ' hud' is part of the name, so it matches nothing and falls back to the game
    // camera like any unknown name.
    const std::vector<std::pair<std::string, std::shared_ptr<FlxCamera>>> table = {
        {"HUD", game->camHUD},   {"CamHud", game->camHUD},   {"hud", game->camHUD},
        {" hud", game->camGame}, {"other", game->camOther},  {"camOther", game->camOther},
        {"", game->camGame},     {"camGame", game->camGame}, {"anything", game->camGame},
    };
    for (const auto& [name, camera] : table)
        EXPECT_EQ(host->cameraFromString(name), camera) << "'" << name << "'";
}

TEST_F(TagsTest, EasingNamesAreTrimmedAndLowerCased) {
    using E = FlxEase;
    // Unlike camera names, these lose the blanks around them, so ' QuadInOut ' is found. Empty,
    // missing and unknown names all give `linear`, so a misspelt easing still moves.
    const std::vector<std::pair<std::optional<std::string>, EaseFunction>> table = {
        {" QuadInOut ", E::quadInOut},
        {"quadin", E::quadIn},
        {"quadout", E::quadOut},
        {"backin", E::backIn},
        {"backout", E::backOut},
        {"backinout", E::backInOut},
        {"bounceIn", E::bounceIn},
        {"bounceout", E::bounceOut},
        {"bounceinout", E::bounceInOut},
        {"circin", E::circIn},
        {"circout", E::circOut},
        {"circinout", E::circInOut},
        {"cubein", E::cubeIn},
        {"cubeout", E::cubeOut},
        {"cubeinout", E::cubeInOut},
        {"elasticin", E::elasticIn},
        {"elasticout", E::elasticOut},
        {"elasticinout", E::elasticInOut},
        {"expoin", E::expoIn},
        {"expoout", E::expoOut},
        {"expoinout", E::expoInOut},
        {"quartin", E::quartIn},
        {"quartout", E::quartOut},
        {"quartinout", E::quartInOut},
        {"quintin", E::quintIn},
        {"quintout", E::quintOut},
        {"quintinout", E::quintInOut},
        {"sinein", E::sineIn},
        {"sineout", E::sineOut},
        {"sineinout", E::sineInOut},
        {"smoothstepin", E::smoothStepIn},
        {"smoothstepout", E::smoothStepInOut},
        {"smoothstepinout", E::smoothStepInOut},
        {"smootherstepin", E::smootherStepIn},
        {"smootherstepout", E::smootherStepOut},
        {"smootherstepinout", E::smootherStepInOut},
        {"linear", E::linear},
        {"", E::linear},
        {std::nullopt, E::linear},
        {"wobbly", E::linear},
    };
    for (const auto& [name, ease] : table)
        EXPECT_EQ(StompinLua::getFlxEaseByString(name), ease) << name.value_or("(null)");
}

TEST_F(TagsTest, BlendNamesAreTrimmedAndLowerCased) {
    // Unknown and missing names give NORMAL. 'lighter' is such a name although 'lighten' is known:
    // only whole names match.
    const std::vector<std::pair<std::optional<std::string>, BlendMode>> table = {
        {" Add ", BlendMode::ADD},         {"alpha", BlendMode::ALPHA},
        {"darken", BlendMode::DARKEN},     {"difference", BlendMode::DIFFERENCE},
        {"erase", BlendMode::ERASE},       {"hardlight", BlendMode::HARDLIGHT},
        {"invert", BlendMode::INVERT},     {"layer", BlendMode::LAYER},
        {"lighten", BlendMode::LIGHTEN},   {"multiply", BlendMode::MULTIPLY},
        {"overlay", BlendMode::OVERLAY},   {"screen", BlendMode::SCREEN},
        {"shader", BlendMode::SHADER},     {"subtract", BlendMode::SUBTRACT},
        {"normal", BlendMode::NORMAL},     {"lighter", BlendMode::NORMAL},
        {std::nullopt, BlendMode::NORMAL},
    };
    for (const auto& [name, mode] : table)
        EXPECT_EQ(StompinLua::blendModeFromString(name), mode) << name.value_or("(null)");
}

TEST_F(TagsTest, ResettingASpriteTagTakesOnlyAnAddedSpriteOutOfTheList) {
    auto loose = sprite("loose");
    auto added = sprite("added", 0, true);
    const size_t count = game->members.size();
    // This sprite was never on the play screen, so it is destroyed while the list keeps its
    // length. The added one below has to shorten the list by one.
    host->resetSpriteTag("loose");
    EXPECT_TRUE(loose->isDestroyed());
    EXPECT_FALSE(loose->wasAdded);
    EXPECT_EQ(game->members.size(), count);
    host->resetSpriteTag("added");
    EXPECT_TRUE(added->isDestroyed());
    EXPECT_EQ(game->members.size(), count - 1) << "removed with the gap closed";
    EXPECT_TRUE(game->modchartSprites.empty() || !game->modchartSprites.count("added"));
    // A tag that was never used must be accepted quietly.
    host->resetSpriteTag("never");
}

TEST_F(TagsTest, TraceShowsOnlyWhatTheScriptsSwitchesAllow) {
    // Debug mode is not yet on, so a plain trace is dropped. The second argument overrides that
    // switch, as the next call shows.
    host->luaTrace("hidden");
    host->luaTrace("always", true);
    host->set("luaDebugMode", true);
    host->set("luaDeprecatedWarnings", false);
    // The third argument marks the text as a deprecation warning, which has a switch of its own.
    // Turning that off hides this line even though debug mode is on.
    host->luaTrace("deprecated", false, true);
    host->luaTrace("shown");
    // The newest line comes first, so 'shown' stands before 'always'.
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"shown", "always"}));
    EXPECT_TRUE(logged("always"));
}

TEST_F(TagsTest, DebugLinesStackFadeAndLeave) {
    game->addTextToDebug("first");
    game->addTextToDebug("second");
    game->addTextToDebug("third");
    std::vector<double> ys;
    // The members are in the order they were added, and each new line pushes the older ones down
    // by 20: the first has been moved twice, from 10 to 50.
    for (const auto& m : game->luaDebugGroup->members) ys.push_back(dynamic_cast<FlxText&>(*m).y);
    EXPECT_EQ(ys, (std::vector<double>{50, 30, 10})) << "the newest on top";

    // The test keeps its own pointer because the line leaves the group at its end. It is updated
    // by hand, so its age depends only on the steps below.
    auto line = std::dynamic_pointer_cast<DebugLuaText>(game->luaDebugGroup->members[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->scrollFactor.x, 0);
    for (int i = 0; i < 300; ++i) line->update(1.0 / 60);  // 5 s
    EXPECT_DOUBLE_EQ(line->alpha, 1);
    // 300 and 30 steps make 5.5 s. The line is solid for 5 s and fades over the sixth, so half of
    // its alpha is left.
    for (int i = 0; i < 30; ++i) line->update(1.0 / 60);
    EXPECT_NEAR(line->alpha, 0.5, 0.02);
    // One step more than the 30 that would reach 6 s exactly, so rounding in the summed steps
    // cannot leave a sliver of time.
    for (int i = 0; i < 31; ++i) line->update(1.0 / 60);
    EXPECT_TRUE(line->isDestroyed());
    EXPECT_EQ(game->luaDebugGroup->indexOf(line), -1);

    auto longFrame = std::dynamic_pointer_cast<DebugLuaText>(game->luaDebugGroup->members[1]);
    // A single step longer than the whole life ends the line at once, without passing through the
    // fade.
    longFrame->update(6.5);
    EXPECT_TRUE(longFrame->isDestroyed());
    EXPECT_DOUBLE_EQ(longFrame->alpha, 1) << "gone without a fade";
}

}  // namespace
