-- Every eighth beat water drips from the cave roof: a custom chart event, "Stalactite Drip",
-- fired from here and handled here, so it needs no event file.

local DRIP_X = { 380, 860, 1320, 620 }
local ROOF_Y = 80
local FLOOR_Y = 860
local drips = 0

function onCreate()
    makeLuaSprite('drip', '', DRIP_X[1], ROOF_Y)
    makeGraphic('drip', 6, 16, '9FE8FF')
    setProperty('drip.alpha', 0)
    addLuaSprite('drip', true)
    precacheSound('caveDrip')
end

function onBeatHit()
    if curBeat > 0 and curBeat % 8 == 0 then
        triggerEvent('Stalactite Drip', drips % #DRIP_X + 1, 0.6)
    end
end

function onEvent(name, value1, value2)
    if name ~= 'Stalactite Drip' then return end
    drips = drips + 1
    local x = DRIP_X[tonumber(value1)] or DRIP_X[1]
    setProperty('drip.x', x)
    setProperty('drip.y', ROOF_Y)
    setProperty('drip.alpha', 0.9)
    doTweenY('dripFall', 'drip', FLOOR_Y, tonumber(value2) or 0.6, 'quadIn')
end

function onTweenCompleted(tag)
    if tag ~= 'dripFall' then return end
    setProperty('drip.alpha', 0)
    playSound('caveDrip', 0.5, 'drip')
    cameraShake('game', 0.002, 0.15)
    runTimer('dripRest', 0.2)
end

function onTimerCompleted(tag)
    if tag == 'dripRest' then
        setProperty('drip.y', ROOF_Y)
    end
end
