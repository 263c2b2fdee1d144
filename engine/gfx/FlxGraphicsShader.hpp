#pragma once

#include "gfx/FlxShader.hpp"

// The shader type the game derives its sprite shaders from; see FlxShader for the header it gets.
class FlxGraphicsShader : public FlxShader {
public:
    using FlxShader::FlxShader;
};
