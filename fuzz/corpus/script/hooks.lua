local count = 0
function onCreate()
	makeLuaSprite('box', 'box', -100, 50)
	setProperty('box.alpha', 0.5)
	addLuaSprite('box', true)
	doTweenX('move', 'box', 200, 1.5, 'quadInOut')
end

function onUpdate(elapsed)
	count = count + elapsed
	if count > 1 then setTextString('t', tostring(count)) end
end

function onBeatHit()
	local t = {1, 2, {x = 3}, "four"}
	runTimer('again', 0.5, 2)
	return Function_Continue
end

function goodNoteHit(id, direction, noteType, isSustainNote)
	debugPrint('hit', id, direction, noteType, isSustainNote)
end
