/*
 * Boots the credits screen, drives it with keys and checks its row table, drawn list, links and
 * music volume. The static table creditsStuff mixes section titles, empty spacer rows and people.
 * List members and curSelected use its row numbers, while iconArray counts people alone. Tests
 * start with bootCredits(), then press keys or let time run and read the screen's public state;
 * visited links collect in opened and requested menus in routes.
 */
#include "menus/CreditsState.hpp"

#include "OptionsFixture.hpp"
#include "app/Alphabet.hpp"
#include "app/AttachedSprite.hpp"
#include "audio/FlxSound.hpp"
#include "gfx/FlxText.hpp"

using namespace optionstest;

namespace {

class CreditsTest : public OptionsTest {
protected:
    // The flag goes up before the state is built, so tests can press keys at once instead of
    // waiting out a fade-in. The zero-second frame leaves timed changes at their start.
    std::shared_ptr<CreditsState> bootCredits() {
        FlxTransitionableState::skipNextTransOut = true;
        auto credits = std::make_shared<CreditsState>();
        boot(credits).step(1, 0.0);
        return credits;
    }
};

}  // namespace

TEST_F(CreditsTest, TheListHasItsThreeSectionsAndElevenPeopleWithIcons) {
    const auto& rows = CreditsState::creditsStuff;
    // 16 rows are 3 titles (0, 4, 11), 2 spacers (3, 10) and 11 people (1, 2, 5 to 9, 12 to 15),
    // hence the 11 icons expected below.
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0].name, "Nimbus Engine Team");
    EXPECT_EQ(rows[4].name, "Engine Contributors");
    EXPECT_EQ(rows[11].name, "Stompin' Crew");
    for (int spacer : {3, 10}) EXPECT_EQ(rows[static_cast<std::size_t>(spacer)].name, "");
    EXPECT_EQ(rows[5].description, "New Input System Programmer");
    EXPECT_EQ(rows[6].description, ".MP4 Video Loader Extension");
    EXPECT_EQ(rows[7].description, "Chart Editor's Sound Waveform base");
    EXPECT_EQ(rows[8].description, "Note Splash Animations");
    EXPECT_EQ(rows[9].description, "Mascot's Owner\nMain Supporter of the Engine");

    auto credits = bootCredits();
    ASSERT_EQ(credits->iconArray.size(), 11u);
    for (const auto& icon : credits->iconArray) EXPECT_GT(icon->width, 0) << "every icon image exists";
    run(1.0);
    // Row 0 is a title without an icon, so members[1] pairs with iconArray[0], and iconArray[1]
    // belongs to the unselected row 2.
    const auto& first = credits->grpOptions->members[1];
    EXPECT_NEAR(credits->iconArray[0]->x, first->x + first->width + 10, 1e-6) << "the icon follows its name";
    EXPECT_DOUBLE_EQ(credits->iconArray[1]->alpha, 0.6) << "and takes its alpha";
    double top = first->lettersArray.front()->y, bottom = top;
    for (const auto& letter : first->lettersArray) {
        top = std::min(top, letter->y);
        bottom = std::max(bottom, letter->y + letter->height);
    }
    const auto& icon = credits->iconArray[0];
    EXPECT_NEAR(icon->y + icon->height / 2, (top + bottom) / 2, 1.0) << "centred on the name's letters";
}

TEST_F(CreditsTest, SelectionSkipsTitlesAndSpacersAndWraps) {
    auto credits = bootCredits();
    EXPECT_EQ(credits->curSelected, 1);
    EXPECT_DOUBLE_EQ(credits->grpOptions->members[1]->alpha, 1.0);
    EXPECT_DOUBLE_EQ(credits->grpOptions->members[2]->alpha, 0.6);
    EXPECT_DOUBLE_EQ(credits->grpOptions->members[0]->alpha, 1.0);
    EXPECT_EQ(credits->descText->text(), CreditsState::creditsStuff[1].description);
    struct Step {
        int from;
        int key;
        int to;
    };
    // The steps form one chain, each starting where the last ended. Down from 2 passes spacer 3
    // and title 4 to reach 5; up from 1 passes title 0 and wraps to 15.
    for (const Step& s : {Step{1, FlxKey::DOWN, 2}, Step{2, FlxKey::DOWN, 5}, Step{5, FlxKey::UP, 2},
                          Step{2, FlxKey::UP, 1}, Step{1, FlxKey::UP, 15}, Step{15, FlxKey::DOWN, 1}}) {
        SCOPED_TRACE(std::to_string(s.from) + " -> " + std::to_string(s.to));
        ASSERT_EQ(credits->curSelected, s.from);
        press(s.key);
        EXPECT_EQ(credits->curSelected, s.to);
    }
    const int sounds = soundsPlaying();
    // Six moves from row 1 visit 2, 5, 6, 7, 8 and 9. Sounds are compared as a difference because
    // the steps above may have left some playing.
    for (int i = 0; i < 6; ++i) press(FlxKey::DOWN);
    ASSERT_EQ(credits->curSelected, 9);
    EXPECT_EQ(soundsPlaying(), sounds + 6) << "one scroll sound per move";
    FlxG::sound.list.forEachAlive(
        [](const std::shared_ptr<FlxSound>& sound) { EXPECT_DOUBLE_EQ(sound->volume(), 0.4); });
    EXPECT_EQ(credits->descText->lines().size(), 2u) << "row 9's description is two lines";
}

TEST_F(CreditsTest, AcceptOpensOnlyTheBuiltInHttpsPagesAndTheScreenStays) {
    auto credits = bootCredits();
    std::vector<std::string> expected;
    for (int person = 0; person < 11; ++person) {
        // The link is read before the presses, since DOWN moves curSelected on.
        expected.push_back(CreditsState::creditsStuff[static_cast<std::size_t>(credits->curSelected)].link);
        press(FlxKey::ENTER);
        press(FlxKey::DOWN);
    }
    EXPECT_EQ(opened, expected);
    for (const auto& url : opened) {
        EXPECT_TRUE(url.starts_with("https://quillhound.example/")) << url;
        EXPECT_EQ(url.find_first_of(" \"'\\"), std::string::npos) << url;
    }
    EXPECT_EQ(current<CreditsState>(), credits.get());
    EXPECT_TRUE(routes.empty());
    press(FlxKey::ESCAPE);
    run(1.0);
    EXPECT_EQ(routes, std::vector<MenuRoutes::Menu>{MenuRoutes::Menu::MainMenu});
}

TEST_F(CreditsTest, TheMenuMusicRisesToSeventyPercent) {
    ASSERT_TRUE(FlxG::sound.playMusic(Paths::music("quelmorMenu"), 0));
    auto credits = bootCredits();
    run(1.0);
    // The volume climbs from 0 by 0.5 a second, so 0.7 is due at 1.4 s and is already reached at
    // the next check, 1.45 s.
    EXPECT_NEAR(FlxG::sound.music->volume(), 0.5, 0.02);
    run(0.45);
    EXPECT_NEAR(FlxG::sound.music->volume(), 0.7, 1e-9);
    run(2.0);
    EXPECT_NEAR(FlxG::sound.music->volume(), 0.7, 1e-9) << "and no further";
}
