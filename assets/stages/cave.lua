-- Glow-worms on the rock above the cave mouth: small lights that breathe in and out of step.

local WORMS = 7
local pulses = 0

function onCreate()
    for i = 1, WORMS do
        local tag = 'glowWorm' .. i
        makeLuaSprite(tag, '', -120 + i * 260, 10 + (i % 3) * 28)
        makeGraphic(tag, 8, 8, 'B8F5FF')
        setScrollFactor(tag, 0.95, 0.95)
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
    for i = 1, WORMS do
        local worm = 'glowWorm' .. i
        local bright = (pulses + i) % 2 == 0
        doTweenAlpha(worm .. 'Breath', worm, bright and 0.95 or 0.2, 1.1, 'sineInOut')
    end
end
