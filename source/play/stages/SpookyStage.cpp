/*
 * Builds the haunted house and strikes lightning at random beats. beatHit decides when;
 * lightningStrikeShit plays the thunder and the reactions, then records the beat and a new waiting
 * time for beatHit to test. The white flash sprite is made in create but joins the scene only in
 * addInFrontOfCharacters, so that it covers the characters too.
 */
#include "play/stages/SpookyStage.hpp"

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/BGSprite.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "gfx/FlxCamera.hpp"
#include "play/PlayState.hpp"
#include "tween/FlxTween.hpp"

void SpookyStage::create() {
    // The low quality picture has no lightning animation, which is why the strike skips it there.
    if (ClientPrefs::lowQuality)
        halloweenBG = prop("halloween_bg_low", -200, -100);
    else
        halloweenBG = prop("halloween_bg", -200, -100, 1, 1,
                           std::vector<std::string>{"halloweem bg0", "halloweem bg lightning strike"});
    put(halloweenBG);
    // Three screens wide and high, starting one screen up and left, it still covers the view when
    // the camera zooms out. A scroll factor of 0 keeps it in place as the camera moves.
    halloweenWhite = std::make_shared<BGSprite>("", -FlxG::width, -FlxG::height, 0, 0);
    halloweenWhite->makeGraphic(FlxG::width * 3, FlxG::height * 3, FlxColor::WHITE);
    halloweenWhite->alpha = 0.0;
    halloweenWhite->blend = BlendMode::ADD;
    CoolUtil::precacheSound("thunder_1");
    CoolUtil::precacheSound("thunder_2");
}

void SpookyStage::addInFrontOfCharacters() {
    if (halloweenWhite) game.add(halloweenWhite);
}

void SpookyStage::beatHit() {
    // About one beat in ten, once the wait is over: a strike on beat 40 with an offset of 12
    // allows the next from beat 53. The starting values allow the first from beat 9.
    if (FlxG::random.floating(0, 100) < 10 && game.curBeat > lightningStrikeBeat + lightningOffset)
        lightningStrikeShit();
}

void SpookyStage::lightningStrikeShit() {
    FlxG::sound.play(Paths::soundRandom("thunder_", 1, 2));
    if (!ClientPrefs::lowQuality && halloweenBG) halloweenBG->animation.play("halloweem bg lightning strike");
    lightningStrikeBeat = game.curBeat;
    lightningOffset = FlxG::random.integer(8, 24);
    // The offsets table tells whether this character has the animation at all.
    if (game.boyfriend && game.boyfriend->animOffsets.count("scared"))
        game.boyfriend->playAnim("scared", true);
    if (game.gf && game.gf->animOffsets.count("scared")) game.gf->playAnim("scared", true);
    if (ClientPrefs::camZooms) {
        game.camGame->zoom += 0.015;
        game.camHUD->zoom += 0.03;
        // The zoom is eased back from here only while camZooming is off.
        if (!game.camZooming) {
            FlxTween::num(game.camGame->zoom, game.defaultCamZoom, 0.5, {},
                          [cam = game.camGame](double v) { cam->zoom = v; });
            FlxTween::num(game.camHUD->zoom, 1, 0.5, {}, [cam = game.camHUD](double v) { cam->zoom = v; });
        }
    }
    if (ClientPrefs::flashing && halloweenWhite) {
        halloweenWhite->alpha = 0.4;
        FlxTween::tween(halloweenWhite, {{"alpha", 0.5}}, 0.075);
        // The fade starts at 0.15 s, after the 0.075 s rise has ended, so the two tweens never
        // write alpha together. The flash is gone after 0.4 s.
        TweenOptions later;
        later.startDelay = 0.15;
        FlxTween::tween(halloweenWhite, {{"alpha", 0.0}}, 0.25, later);
    }
}
