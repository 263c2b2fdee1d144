#include <algorithm>
#include <set>

#include "MenusFixture.hpp"
#include "app/Alphabet.hpp"
#include "audio/FlxSound.hpp"
#include "audio/OggTone.hpp"
#include "display/DisplayObjectContainer.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "save/FlxSave.hpp"
#include "ui/NoticeBar.hpp"
#include "video/MP4Handler.hpp"

using namespace menutest;

namespace {

class TitleStateTest : public MenusTest {
protected:
    // A title screen past its one-second start, with the intro line "A--B" to pick.
    std::shared_ptr<TitleState> title() {
        dir.write("assets/data/introText.txt", "A--B");
        std::filesystem::create_directories(dir.path() / "assets/music");
        writeOggTone(dir.path() / "assets/music/quelmorMenu.ogg",
                     ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = 1.0});
        Assets::init("manifest");
        auto state = open(std::make_shared<TitleState>());
        run(0.1);
        return state;
    }
    static std::vector<std::pair<std::string, double>> lines(TitleState& state) {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& member : state.textGroup->members)
            if (auto line = std::dynamic_pointer_cast<Alphabet>(member))
                out.emplace_back(line->text, line->y);
        return out;
    }
    // The title video's bitmap is on the game's display list.
    bool videoShown(TitleState& state) const {
        return state.video->bitmap && harness->game().displayList().contains(state.video->bitmap.get());
    }
    static bool has(FlxState& state, const std::shared_ptr<FlxBasic>& member) {
        return std::find(state.members.begin(), state.members.end(), member) != state.members.end();
    }
};

TEST_F(TitleStateTest, IntroLinesFollowTheBeats) {
    auto state = title();
    ASSERT_FALSE(state->skippedIntro);
    using Lines = std::vector<std::pair<std::string, double>>;
    const std::vector<Lines> afterBeat = {
        {{"Nimbus Engine by", 245}},
        {{"Nimbus Engine by", 245}},
        {{"Nimbus Engine by", 245}, {"Tamsin Vale", 305}, {"Glimmerfox", 365}},
        {},
        {{"This is a mod to", 140}},
        {{"This is a mod to", 140}},
        {{"This is a mod to", 140}, {"This game right below lol", 200}},
        {},
        {{"A", 200}},
        {{"A", 200}},
        {{"A", 200}, {"B", 260}},
        {},
        {{"Midweek", 200}},
        {{"Midweek", 200}, {"Groove", 260}},
        {{"Midweek", 200}, {"Groove", 260}, {"Stompin", 320}},
        {{"Midweek", 200}, {"Groove", 260}, {"Stompin", 320}},
    };
    for (size_t beat = 0; beat < afterBeat.size(); ++beat) {
        state->beatHit();
        EXPECT_EQ(lines(*state), afterBeat[beat]) << "beat " << beat + 1;
        EXPECT_EQ(state->logoSpr->visible, beat == 6) << "beat " << beat + 1;
    }
    // Every line is also on the intro layer, over the black backdrop.
    EXPECT_EQ(state->credGroup->length(), 4);
}

TEST_F(TitleStateTest, IntroFileSplitsOnLineFeedsAndDashes) {
    dir.write("assets/data/introText.txt", "one--two\r\nthree\n");
    Assets::init("manifest");
    using Lines = std::vector<std::vector<std::string>>;
    EXPECT_EQ(TitleState::getIntroTextShit(), (Lines{{"one", "two\r"}, {"three"}, {""}}));
    std::filesystem::remove(dir.path() / "assets/data/introText.txt");
    Assets::init("manifest");
    EXPECT_TRUE(TitleState::getIntroTextShit().empty());
    // Without the file the intro still runs, with empty lines for the picked pair.
    auto state = open(std::make_shared<TitleState>());
    run(1.1);
    for (int beat = 0; beat < 11; ++beat) state->beatHit();
    EXPECT_EQ(lines(*state), (std::vector<std::pair<std::string, double>>{{"", 200}, {"", 260}}));
}

TEST_F(TitleStateTest, AcceptSkipsTheIntroThenConfirmsOnANewPress) {
    auto state = title();
    ASSERT_EQ(videos.log->locations.size(), 1u);
    EXPECT_TRUE(videos.log->locations[0].ends_with("/assets/videos/Menu.mp4")) << videos.log->locations[0];
    EXPECT_EQ(state->video->bitmap->repeat, -1) << "the title video loops";
    EXPECT_TRUE(videoShown(*state));
    tap(FlxKey::ENTER);
    harness->step(1, FRAME);
    EXPECT_TRUE(state->skippedIntro);
    EXPECT_FALSE(videoShown(*state)) << "the skip ends the video";
    EXPECT_FALSE(state->transitioning) << "the press that skipped does not confirm";
    EXPECT_FALSE(has(*state, state->credGroup));
    EXPECT_FALSE(has(*state, state->logoSpr));
    EXPECT_TRUE(has(*state, state->logoBl));
    run(0.5);  // still held: no new press
    EXPECT_FALSE(state->transitioning);
    release(FlxKey::ENTER);
    harness->step(1, FRAME);
    press(FlxKey::ENTER);
    EXPECT_TRUE(state->transitioning);
    press(FlxKey::ENTER);  // ignored while transitioning
    run(1.0 + MusicBeatState::FADE_OUT_SECONDS + 0.2);
    EXPECT_NE(current<MainMenuState>(), nullptr);
    EXPECT_TRUE(TitleState::closedState);
}

TEST_F(TitleStateTest, IntroEndsAtStep130) {
    auto state = title();
    FlxG::sound.music = nullptr;  // the position is set by hand here
    Conductor::songPosition = 129 * Conductor::stepCrochet + 1;
    harness->step(1, FRAME);
    EXPECT_FALSE(state->skippedIntro);
    EXPECT_TRUE(videoShown(*state));
    Conductor::songPosition = 130 * Conductor::stepCrochet + 1;
    harness->step(1, FRAME);
    EXPECT_TRUE(state->skippedIntro);
    EXPECT_FALSE(videoShown(*state)) << "the intro's end ends the video";
    EXPECT_DOUBLE_EQ(Conductor::bpm, 102);
}

TEST_F(TitleStateTest, LaterVisitShowsTheTitlePictureWithoutTheIntro) {
    title();
    auto music = FlxG::sound.music;
    TitleState::closedState = true;  // as after leaving for the main menu
    auto again = std::make_shared<TitleState>();
    harness->pushState(again);
    EXPECT_FALSE(again->skippedIntro);
    run(1.1);
    EXPECT_TRUE(again->skippedIntro);
    EXPECT_FALSE(videoShown(*again)) << "a later visit stops its video at once";
    EXPECT_EQ(FlxG::sound.music, music) << "the music is not restarted";
    again->beatHit();
    EXPECT_EQ(again->textGroup->length(), 0) << "the intro script stays silent";
}

TEST_F(TitleStateTest, CreateLoadsCompletedWeeksAndSlowsTheUnfocusedGame) {
    ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY);
    ClientPrefs::mainSave().data["weekCompleted"] = {{"week1", true}, {"week2", false}, {"odd", 3}};
    title();
    EXPECT_EQ(StoryMenuState::weekCompleted,
              (std::map<std::string, bool>{{"week1", true}, {"week2", false}}));
    EXPECT_EQ(FlxG::game->focusLostFramerate, 60) << "the unfocused frame rate is set with the title";
}

// The white flashes of the intro's end and of the confirm follow the flashing-lights preference.
TEST_F(TitleStateTest, FlashesOnlyWithFlashingLightsOn) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    for (bool flashing : {true, false}) {
        ClientPrefs::flashing = flashing;
        TitleState::initialized = false;
        harness = std::make_unique<Harness>(Harness::Options{true, 320, 180});
        ASSERT_TRUE(harness->boot(std::make_shared<TitleState>()));
        // No pictures in the temp folder: after the intro nothing but the flash is drawn.
        harness->step(70, FRAME);
        press(FlxKey::ENTER);
        const uint32_t centre = harness->readFrame().pixel(160, 90);
        const int red = (centre >> 16) & 0xFF;
        if (flashing)
            EXPECT_GT(red, 200) << "a white flash";
        else
            EXPECT_LT(red, 30) << "no flash";
        ClientPrefs::mainSave().bind("menus-test", "tests");
    }
}

}  // namespace

// On the game's own content the intro spells dozens of lines, and free play lists its songs in
// the same letters: all of them are cut from one parse of the letter atlas, and the letters on a
// screen share one frame set.
TEST_F(TitleStateTest, EveryLetterIsCutFromOneParseOfTheLetterAtlas) {
    FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
    Assets::reset();
    ASSERT_TRUE(Assets::init());
    const std::string source = "assets/images/alphabet.xml";
    const int before = FlxAtlasFrames::timesParsed(source);
    auto letterFrames = [](const auto& members) {
        std::set<std::shared_ptr<FlxFramesCollection>> sets;
        for (const auto& member : members)
            if (auto line = std::dynamic_pointer_cast<Alphabet>(member))
                for (const auto& letter : line->lettersArray) sets.insert(letter->frames());
        return sets;
    };

    auto state = open(std::make_shared<TitleState>());
    run(0.1);
    int lines = 0;
    for (int beat = 0; beat < 16; ++beat) {
        state->beatHit();
        const auto sets = letterFrames(state->textGroup->members);
        EXPECT_LE(sets.size(), 1u) << "beat " << beat + 1;
        for (const auto& frames : sets) EXPECT_GT(frames->numFrames(), 0);
        lines += static_cast<int>(state->textGroup->length());
    }
    EXPECT_GT(lines, 20);

    // A new screen after the images were let go: new frames, no new parse.
    auto freeplay = enter(std::make_shared<FreeplayState>());
    EXPECT_EQ(letterFrames(freeplay->grpSongs->members).size(), 1u);
    const int parses = FlxAtlasFrames::timesParsed(source);
    EXPECT_GE(parses, 1);
    EXPECT_LE(parses - before, 1);
}

// A save that could not be read is set aside at start-up; the title tells the player once.
TEST_F(TitleStateTest, ASaveSetAsideAtStartIsToldOnceOnTheTitle) {
    FlxSave::setBaseDir(dir.path() / "save");
    dir.write("save/quillhound/stompin.json", "{\"downScroll\": tru");
    ClientPrefs::mainSave() = FlxSave();
    NoticeBar::clear();
    title();
    ASSERT_EQ(NoticeBar::history().size(), 1u);
    const std::string& note = NoticeBar::history()[0];
    EXPECT_EQ(note.rfind("The save stompin.json could not be read; it was kept as stompin.json.corrupt-", 0),
              0u)
        << note;
    EXPECT_TRUE(note.ends_with("; it starts empty")) << note;
    // Coming back to the title says nothing more.
    open(std::make_shared<TitleState>());
    run(0.1);
    EXPECT_EQ(NoticeBar::history().size(), 1u);
    NoticeBar::clear();
    ClientPrefs::mainSave() = FlxSave();
    FlxSave::setBaseDir(std::nullopt);
}
