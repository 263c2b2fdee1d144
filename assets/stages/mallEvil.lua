-- The girlfriend cheers from her spot on this stage. The play screen makes her hidden, and she
-- exists only once the stage is built, so she is shown on the first frame; not when she is the
-- opponent herself (she then stands at her spot as the singer).
local shown = false

function onUpdate(elapsed)
    if shown then return end
    shown = true
    local opponent = getProperty('dad.curCharacter') or ''
    if opponent:sub(1, 2) ~= 'gf' then setProperty('gf.visible', true) end
end
