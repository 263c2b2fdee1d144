/*
 * Places one note for one frame: it settles the active and visible flags, copies x, angle and
 * alpha from the lane's receptor, then works out y from how far the song is from the note's time.
 * The off-screen test reads y as it stood before this call, so it trails the scroll by a step.
 */
#include "play/NoteScroll.hpp"

#include "core/FlxRect.hpp"
#include "core/StringTools.hpp"
#include "play/Note.hpp"
#include "play/StrumNote.hpp"

namespace {

// The scrolling rate: px per ms at speed 1.
constexpr double PX_PER_MS = 0.45;

}  // namespace

bool NoteScroll::place(Note& n, const FlxTypedGroup<StrumNote>& strums) const {
    if (!n.mustPress && middleScroll) {
        n.active = true;
        n.visible = false;
    } else if (n.y > screenHeight) {
        n.active = false;
        n.visible = false;
    } else {
        n.active = true;
        n.visible = true;
    }

    if (n.noteData < 0 || n.noteData >= strums.length() || !strums.members[n.noteData]) return false;
    const StrumNote& strum = *strums.members[n.noteData];
    const double strumY = strum.y + n.offsetY;
    const double center = strumY + Note::swagWidth / 2;
    if (n.copyX) n.x = strum.x + n.offsetX;
    if (copyAngleAndAlpha) {
        if (n.copyAngle) n.angle = strum.angle + n.offsetAngle;
        if (n.copyAlpha) n.alpha = strum.alpha * n.multAlpha;
    }
    if (!n.copyY) return true;

    const double beatLength = 1000 * (60 / bpm);
    // Negative until the note's time comes: 1000 ms early at speed 2 gives -900, so up-scroll puts
    // the note 900 pixels below the receptor and down-scroll starts from 900 above.
    const double d = (songPosition - n.strumTime) * PX_PER_MS * speed;
    const bool hitCondition = !n.mustPress || n.wasGoodHit || (n.prevNote()->wasGoodHit && !n.canBeHit);
    if (!downScroll) {
        n.y = strumY - d;
        if (n.isSustainNote && (n.mustPress || !n.ignoreNote) && n.y + n.offset.y * n.scale.y <= center &&
            hitCondition) {
            const double cy = (center - n.y) / n.scale.y;
            n.clipRect = FlxRect(0, cy, n.width / n.scale.x, n.height / n.scale.y - cy);
        }
        return true;
    }
    n.y = strumY + d;
    if (!n.isSustainNote) return true;
    if (StringTools::endsWith(n.animation.name(), "end")) {
        n.y += 10.5 * (beatLength / 400) * 1.5 * speed + 46 * (speed - 1);
        n.y -= 46 * (1 - beatLength / 600) * speed;
        n.y += pixelStage ? 8 : -19;
    }
    n.y += Note::swagWidth / 2 - 60.5 * (speed - 1);
    n.y += 27.5 * (bpm / 100 - 1) * (speed - 1);
    if ((n.mustPress || !n.ignoreNote) && n.y - n.offset.y * n.scale.y + n.height >= center && hitCondition) {
        // In frame pixels, hence the division by the scale: centre 200, y 150 and scale 0.5 give
        // 100, so the bottom 100 rows of the frame stay.
        const double h = (center - n.y) / n.scale.y;
        n.clipRect = FlxRect(0, n.frameHeight - h, n.frameWidth, h);
    }
    return true;
}
