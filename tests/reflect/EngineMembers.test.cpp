// The engine classes as scripts reach them: sprites, animations, cameras, texts and sounds.
#include <gtest/gtest.h>

#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/FlxSoundMembers.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraMembers.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "gfx/FlxText.hpp"
#include "gfx/FlxTextMembers.hpp"
#include "input/FlxActionSet.hpp"
#include "input/FlxActionSetMembers.hpp"
#include "reflect/ClassBuilder.hpp"
#include "reflect/Reflect.hpp"
#include "reflect/Registry.hpp"

namespace {
// gtest runs SetUp before each TEST_F, so the four register functions are called again and again
// in one process and have to tolerate repeats. Classes not listed here, such as FlxActionSet, must
// be registered by the test that uses them.
class EngineMembers : public ::testing::Test {
protected:
    void SetUp() override {
        registerFlxSpriteMembers();
        registerFlxCameraMembers();
        registerFlxTextMembers();
        registerFlxSoundMembers();
    }
};
}  // namespace

TEST_F(EngineMembers, SpriteFieldsPointsAndSetters) {
    auto sprite = std::make_shared<FlxSprite>(5, 6);
    Value s = Value::object(sprite);
    // The written value and the one read back are kept apart because a member may convert or clamp
    // what it is given.
    struct Case {
        const char* path;
        Value value;
        Value readBack;
    };
    // The rows run in order on one sprite, so later checks see what the last write to a member
    // left. Alpha 1.5 comes back as 1.0, color -1 becomes 0xFFFFFFFF in an unsigned 32-bit member,
    // and "ADD" reads back in lower case.
    for (const Case& c :
         {Case{"x", 12, 12.0}, Case{"scale.x", 2, 2.0}, Case{"offset.y", -3.5, -3.5},
          Case{"origin.x", 1, 1.0}, Case{"scrollFactor.y", 0, 0.0}, Case{"alpha", 1.5, 1.0},
          Case{"color", 0xFFFF0000u, 0xFFFF0000u}, Case{"color", -1, 0xFFFFFFFFu}, Case{"flipX", true, true},
          Case{"antialiasing", true, true}, Case{"blend", "ADD", "add"}, Case{"visible", false, false}}) {
        EXPECT_TRUE(Reflect::setProperty(s, c.path, c.value)) << c.path;
        EXPECT_EQ(Reflect::getProperty(s, c.path), c.readBack) << c.path;
    }
    EXPECT_EQ(sprite->scale.x, 2.0);
    EXPECT_EQ(static_cast<double>(sprite->alpha), 1.0);  // the sprite clamps
    EXPECT_EQ(sprite->blend, BlendMode::ADD);

    // An unknown name is refused with the reason in the result, and blend has to keep the ADD
    // stored by the table above.
    EXPECT_EQ(Reflect::setProperty(s, "blend", "sparkle").error(),
              "cannot set blend: unknown blend mode \"sparkle\"");
    EXPECT_EQ(sprite->blend, BlendMode::ADD);
    // The frame size can be read by scripts but not assigned; the error names the member and gives
    // the reason.
    EXPECT_EQ(Reflect::setProperty(s, "frameWidth", 3).error(), "cannot set frameWidth: read-only");
    EXPECT_TRUE(Reflect::isA(s, "FlxSprite"));
    EXPECT_TRUE(Reflect::isA(s, "FlxObject"));
}

TEST_F(EngineMembers, CurrentAnimationIsNullUntilOnePlays) {
    auto sprite = std::make_shared<FlxSprite>();
    Value s = Value::object(sprite);
    // With no animation playing, curAnim is null and a path that goes on through it also reads
    // null, while animation.name on the next check is an empty string.
    EXPECT_TRUE(Reflect::getProperty(s, "animation.curAnim").isNull());
    EXPECT_TRUE(Reflect::getProperty(s, "animation.curAnim.name").isNull());
    EXPECT_EQ(Reflect::getProperty(s, "animation.name"), Value(""));
    EXPECT_TRUE(Reflect::setProperty(s, "animation.curAnim.curFrame", 1));  // swallowed
    // Writing through a null curAnim succeeds and does nothing, but replacing curAnim itself is an
    // error, because that member belongs to the animation object and is read-only.
    EXPECT_EQ(Reflect::setProperty(s, "animation.curAnim", 1).error(), "cannot set curAnim: read-only");
}

TEST_F(EngineMembers, CameraZoomScrollAndTheCameraLists) {
    auto camera = std::make_shared<FlxCamera>(0, 0, 64, 32);
    Value c = Value::object(camera);
    EXPECT_TRUE(Reflect::setProperty(c, "zoom", 1.25));
    EXPECT_EQ(camera->getZoom(), 1.25);
    EXPECT_TRUE(Reflect::setProperty(c, "scroll.x", 40));
    EXPECT_EQ(camera->scroll.x, 40.0);
    EXPECT_TRUE(Reflect::setProperty(c, "bgColor", 0));
    EXPECT_EQ(camera->bgColor, 0u);
    EXPECT_EQ(Reflect::getProperty(c, "width"), Value(64));

    auto sprite = std::make_shared<FlxSprite>();
    Value s = Value::object(sprite);
    // The script array is converted element by element into the sprite's camera list. The pointer
    // comparison below shows that the list holds this very camera and not a copy.
    EXPECT_TRUE(Reflect::setProperty(s, "cameras", Value::array({c})));
    ASSERT_EQ(sprite->cameras.size(), 1u);
    EXPECT_EQ(sprite->cameras[0], camera);
    EXPECT_EQ(Reflect::getProperty(s, "cameras.0.zoom"), Value(1.25));
    // One element of the wrong class refuses the whole array, and the list set before stays in
    // place with its single camera.
    EXPECT_FALSE(Reflect::setProperty(s, "cameras", Value::array({s})));  // a sprite is no camera
    EXPECT_EQ(sprite->cameras.size(), 1u);

    // FlxG::camera is static and outlives the test, so it is reset at the end; otherwise later
    // tests would start with this camera.
    FlxG::camera = camera;
    EXPECT_EQ(Reflect::getStatic("flixel.FlxG", "camera.zoom"), Value(1.25));
    EXPECT_TRUE(Reflect::setStatic("flixel.FlxG", "camera.zoom", 2));
    EXPECT_EQ(camera->zoom, 2.0);
    EXPECT_TRUE(Reflect::getStatic("flixel.FlxG", "cameras.list").isArray());
    EXPECT_EQ(Reflect::setStatic("flixel.FlxG", "width", 1).error(), "cannot set width: read-only");
    FlxG::camera.reset();
}

TEST_F(EngineMembers, TextPropertiesGoThroughTheirSetters) {
    auto text = std::make_shared<FlxText>(0, 0, 0, "hi", 8);
    Value t = Value::object(text);
    EXPECT_TRUE(Reflect::setProperty(t, "text", "Score: 5"));
    EXPECT_EQ(text->text(), "Score: 5");
    // The double 24.0 has to arrive in an integer size.
    EXPECT_TRUE(Reflect::setProperty(t, "size", 24.0));
    EXPECT_EQ(text->size(), 24);
    // Alignment is an enum in C++ and a name in scripts; "center" is one of the names, "middle" is
    // refused.
    EXPECT_TRUE(Reflect::setProperty(t, "alignment", "center"));
    EXPECT_EQ(text->alignment(), FlxTextAlign::CENTER);
    EXPECT_FALSE(Reflect::setProperty(t, "alignment", "middle"));
    EXPECT_TRUE(Reflect::setProperty(t, "borderSize", 2));
    EXPECT_EQ(text->borderSize(), 2.0);
    EXPECT_TRUE(Reflect::isA(t, "FlxSprite"));
}

TEST_F(EngineMembers, SoundsAndTheSoundFrontEnd) {
    auto sound = std::make_shared<FlxSound>();
    Value v = Value::object(sound);
    EXPECT_TRUE(Reflect::setProperty(v, "volume", 3));
    EXPECT_EQ(sound->volume(), 1.0);  // clamped by the setter
    EXPECT_TRUE(Reflect::setProperty(v, "looped", true));
    EXPECT_TRUE(sound->looped);
    EXPECT_EQ(Reflect::getProperty(v, "playing"), Value(false));
    // Nothing has been loaded into this sound, so its length is zero and not null.
    EXPECT_EQ(Reflect::getProperty(v, "length"), Value(0.0));
    EXPECT_EQ(Reflect::setProperty(v, "playing", true).error(), "cannot set playing: read-only");

    // The front end's volume is shared by the whole process. It is saved here and put back on the
    // last line so that other tests do not run at 0.5.
    double before = FlxG::sound.volume();
    EXPECT_TRUE(Reflect::setStatic("flixel.FlxG", "sound.volume", 0.5));
    EXPECT_EQ(FlxG::sound.volume(), 0.5);
    EXPECT_TRUE(Reflect::getStatic("FlxG", "sound.music").isNull());
    FlxG::sound.setVolume(before);
}

namespace {
// A game's action set, registered the way the game registers its controls.
struct PlayerControls : FlxActionSet {
    PlayerControls() : FlxActionSet("player1") {}
    bool jump = false;
};
}  // namespace

TEST_F(EngineMembers, AGameActionSetInheritsTheEngineMembers) {
    // SetUp does not register FlxActionSet, and the parent lookup below needs it.
    registerFlxActionSetMembers();
    ClassBuilder<PlayerControls>("PlayerControls")
        .parent("FlxActionSet")
        .field("jump", &PlayerControls::jump);
    const ClassInfo* info = Registry::find("PlayerControls");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->parent(), nullptr);

    auto controls = std::make_shared<PlayerControls>();
    Value c = Value::object(controls);
    // PlayerControls itself registers only "jump", so name and active can only be found by
    // following the parent link to FlxActionSet.
    EXPECT_EQ(Reflect::getProperty(c, "name"), Value("player1"));
    EXPECT_TRUE(Reflect::setProperty(c, "active", false));
    EXPECT_FALSE(controls->active);
    EXPECT_EQ(Reflect::setProperty(c, "name", "p2").error(), "cannot set name: read-only");
    EXPECT_EQ(controls->name, "player1");
}
