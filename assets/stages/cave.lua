-- Glow-worms on the rock round the cave mouth: small lights that breathe in and out of step.
-- They sit just outside the arch's edge, where either singer's camera can see them.

local WORMS = {
    { 100, 640 }, { 150, 500 }, { 225, 385 }, { 325, 290 },
    { 1530, 262 }, { 1555, 318 }, { 60, 790 },
}
local pulses = 0

function onCreate()
    for i, at in ipairs(WORMS) do
        local tag = 'glowWorm' .. i
        makeLuaSprite(tag, '', at[1], at[2])
        makeGraphic(tag, 8, 8, 'B8F5FF')
        setBlendMode(tag, 'add')
        setProperty(tag .. '.alpha', 0.35)
        addLuaSprite(tag, false)
    end
    -- Endless: one breath every 1.2 s for as long as the song lasts.
    runTimer('glowBreath', 1.2, 0)
end

function onTimerCompleted(tag)
    if tag ~= 'glowBreath' then return end
    pulses = pulses + 1
    for i = 1, #WORMS do
        local worm = 'glowWorm' .. i
        local bright = (pulses + i) % 2 == 0
        doTweenAlpha(worm .. 'Breath', worm, bright and 0.95 or 0.2, 1.1, 'sineInOut')
    end
end

-- The girlfriend watches from the cave floor. The play screen makes her hidden, and she exists
-- only once the stage is built, so she is shown on the first frame.
local girlfriendShown = false

function onUpdate(elapsed)
    if girlfriendShown then return end
    girlfriendShown = true
    local opponent = getProperty('dad.curCharacter') or ''
    if opponent:sub(1, 2) ~= 'gf' then setProperty('gf.visible', true) end
end
