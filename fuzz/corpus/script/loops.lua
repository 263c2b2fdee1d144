local ok, err = pcall(function() local s = string.rep('x', 1000) return s:sub(2, 5) .. #s end)
local co = coroutine.create(function(a) coroutine.yield(a + 1) end)
print(coroutine.resume(co, 1))
for i = 1, 10 do setmetatable({}, {__index = function(t, k) return k end}) end
load("return 1 + 1")()
