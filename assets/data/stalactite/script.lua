-- Every eighth beat water drips from the underside of the cave's arch: a custom chart event,
-- "Stalactite Drip", fired from here and handled here, so it needs no event file.
-- Before the first countdown in story mode the cave's host has a word; a retry (the talk was
-- seen) and free play go straight to the countdown.

-- Where drops form (just under the arch's edge) and the floor they land on.
local DRIPS = { { 320, 350 }, { 1470, 280 }, { 410, 275 }, { 1560, 370 } }
local FLOOR_Y = 890
local drips = 0
local talked = false

function onCreate()
    makeLuaSprite('drip', '', DRIPS[1][1], DRIPS[1][2])
    makeGraphic('drip', 6, 16, '9FE8FF')
    setProperty('drip.alpha', 0)
    addLuaSprite('drip', true)
    precacheSound('caveDrip')
end

function onStartCountdown()
    if isStoryMode and not seenCutscene and not talked then
        talked = true
        startDialogue('dialogue')
        return Function_Stop
    end
    return Function_Continue
end

function onBeatHit()
    if curBeat > 0 and curBeat % 8 == 0 then
        triggerEvent('Stalactite Drip', drips % #DRIPS + 1, 0.6)
    end
end

function onEvent(name, value1, value2)
    if name ~= 'Stalactite Drip' then return end
    drips = drips + 1
    local at = DRIPS[tonumber(value1)] or DRIPS[1]
    setProperty('drip.x', at[1])
    setProperty('drip.y', at[2])
    setProperty('drip.alpha', 0.9)
    doTweenY('dripFall', 'drip', FLOOR_Y, tonumber(value2) or 0.6, 'quadIn')
end

function onTweenCompleted(tag)
    if tag ~= 'dripFall' then return end
    setProperty('drip.alpha', 0)
    playSound('caveDrip', 0.5, 'drip')
    cameraShake('game', 0.002, 0.15)
end
