/*
 * Describes FlxSound, the sound front end and FlxG's `sound` to the reflection layer through
 * ClassBuilder, so they can be reached by name. The base registrations run first, because the
 * entries here refer to FlxBasic and FlxG.
 */
#include "audio/FlxSoundMembers.hpp"

#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxBasicMembers.hpp"
#include "core/FlxG.hpp"
#include "core/FlxGMembers.hpp"
#include "reflect/ClassBuilder.hpp"

void registerFlxSoundMembers() {
    // The static's initialiser runs the lambda on the first call only; later calls find it done.
    static const bool registered = [] {
        registerFlxBasicMembers();
        registerFlxGMembers();

        // time and length in ms; volume 0..1 (the setter clamps).
        ClassBuilder<FlxSound>("FlxSound")
            .parent("FlxBasic")
            .property("time", &FlxSound::time, &FlxSound::setTime)
            .property("volume", &FlxSound::volume, &FlxSound::setVolume)
            .property("length", &FlxSound::length)
            .property("playing", &FlxSound::playing)
            .field("looped", &FlxSound::looped)
            .field("loopTime", &FlxSound::loopTime)
            .field("persist", &FlxSound::persist)
            .field("autoDestroy", &FlxSound::autoDestroy)
            .method("play",
                    [](FlxSound& s, const std::vector<Value>& a) {
                        // Both arguments are optional: an empty list gives play(false, 0.0), and
                        // true with 500 gives play(true, 500.0).
                        s.play(!a.empty() && a[0].toBool(), a.size() > 1 ? a[1].toNumber() : 0.0);
                    })
            .method("pause", [](FlxSound& s, const std::vector<Value>&) { s.pause(); })
            .method("resume", [](FlxSound& s, const std::vector<Value>&) { s.resume(); })
            .method("stop", [](FlxSound& s, const std::vector<Value>&) { s.stop(); });

        // `music` can be read but not replaced by name. Volume and mute go through their setters,
        // which keep the mixer's gain in step.
        ClassBuilder<FlxSoundFrontEnd>("FlxSoundFrontEnd")
            .field("music", &FlxSoundFrontEnd::music, Access::ReadOnly)
            .property("volume", &FlxSoundFrontEnd::volume, &FlxSoundFrontEnd::setVolume)
            .property("muted", &FlxSoundFrontEnd::muted, &FlxSoundFrontEnd::setMuted);

        ClassBuilder<FlxG>("flixel.FlxG").staticSub("sound", &FlxG::sound, "FlxSoundFrontEnd");
        return true;
    }();
    (void)registered;
}
