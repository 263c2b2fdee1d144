-- The week opens with a talk on the porch: shown once, before the first countdown of the song
-- in story mode. A retry (the talk was seen) and free play go straight to the countdown.
local talked = false

function onStartCountdown()
    if isStoryMode and not seenCutscene and not talked then
        talked = true
        startDialogue('dialogue')
        return Function_Stop
    end
    return Function_Continue
end
