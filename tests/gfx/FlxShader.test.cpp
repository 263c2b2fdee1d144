/*
 * Draws red quads through custom fragment shaders and reads the resulting pixels, which covers
 * compilation, uniforms and the fallback after a compile error. The last test looks at the
 * translated source text alone and needs no display. The drawing helper boots its own harness for
 * each call, so a shader is built and given its uniforms before there is a running game.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.hpp"
#include "core/FlxState.hpp"
#include "core/Log.hpp"
#include "gfx/FlxGraphicsShader.hpp"

namespace {

// Returns the colour both quads show. A failed boot and two differing quads give two marker values
// that match none of the expected colours, so the caller's comparison fails.
uint32_t drawRedWith(const std::shared_ptr<FlxShader>& shader) {
    Harness harness({true, 64, 64});
    if (!harness.boot()) return 0xDEADBEEF;
    auto drawer = std::make_shared<QuadDrawer>();
    TestQuad q;
    q.graphic = FlxGraphic::fromColor(16, 16, 0xFFFF0000);
    q.shader = shader;
    drawer->quads.push_back(q);
    // Two sprites share the shader object.
    q.x = 32;
    drawer->quads.push_back(q);
    FlxG::state()->add(drawer);
    harness.step();
    auto frame = harness.readFrame();
    // The quads are 16 px wide at x = 0 and x = 32, so these points lie in the middle of each.
    uint32_t first = frame.pixel(8, 8), second = frame.pixel(40, 8);
    return first == second ? first : 0xBAD0BAD0;
}

}  // namespace

TEST(FlxGraphicsShader, FragmentBodiesChangeThePixels) {
    REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        const char* body;
        // Written as ARGB. Red through c.bgra becomes blue, swapping red and green gives green,
        // and a 16 px wide texture gives 16 / 255, a red of 0x10.
        uint32_t expected;
    } cases[] = {
        {"swap red and blue",
         "void main() { vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv); gl_FragColor = c.bgra; }",
         0xFF0000FF},
        {"with the header pragma and a precision line",
         "#pragma header\nprecision mediump float;\nvoid main() { vec4 c = texture2D(bitmap, "
         "openfl_TextureCoordv);"
         " gl_FragColor = vec4(c.g, c.r, c.b, c.a); }",
         0xFF00FF00},
        {"texture size uniform",
         "void main() { gl_FragColor = vec4(openfl_TextureSize.x / 255.0, 0.0, 0.0, 1.0); }", 0xFF100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(colorNear(drawRedWith(std::make_shared<FlxGraphicsShader>(c.body)), c.expected));
    }
}

TEST(FlxGraphicsShader, UniformsSetByNameReachTheProgram) {
    REQUIRE_DISPLAY();
    auto shader = std::make_shared<FlxGraphicsShader>(
        "uniform vec3 tint; uniform float amount; uniform bool enabled; uniform float weights[2];\n"
        "void main() { vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);\n"
        "  if (enabled) c = vec4(tint * amount * (weights[0] + weights[1]), 1.0);\n"
        "  gl_FragColor = c; }");
    shader->setFloatArray("tint", {0.0f, 1.0f, 0.5f});
    shader->setFloat("amount", 0.5f);
    shader->setBool("enabled", true);
    shader->setFloatArray("weights", {0.5f, 1.5f});
    // The weights add up to 2, and times the amount of 0.5 that is 1, so the tint itself is shown:
    // (0, 1, 0.5) is 0x00FF80. If a uniform were lost, the product or the branch would change the
    // colour.
    EXPECT_TRUE(colorNear(drawRedWith(shader), 0xFF00FF80));
    EXPECT_EQ(shader->getFloat("amount"), 0.5f);
    EXPECT_EQ(shader->getBool("enabled"), true);
    EXPECT_EQ(shader->getFloatArray("tint"), (std::vector<float>{0.0f, 1.0f, 0.5f}));
    // Reading a three-part value as a single float gives an empty result, not its first component.
    EXPECT_FALSE(shader->getFloat("tint").has_value());
}

TEST(FlxGraphicsShader, ACompileErrorIsLoggedAndTheDefaultShaderDraws) {
    REQUIRE_DISPLAY();
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    auto broken = std::make_shared<FlxGraphicsShader>("void main() { gl_FragColor = notAFunction(1.0); }");
    uint32_t pixel = drawRedWith(broken);
    // The sink writes to the local list, so it is taken out before the list goes away.
    Log::setSink(nullptr);
    // Plain red is the texture unchanged, as the default shader shows it.
    EXPECT_TRUE(colorNear(pixel, 0xFFFF0000));
    EXPECT_TRUE(broken->failed());
    bool logged = false;
    for (auto& l : lines) logged = logged || l.find("does not compile") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(FlxGraphicsShader, SourceIsTranslatedToCoreProfile) {
    FlxGraphicsShader shader(
        "#version 100\nvarying vec2 extra;\nvoid main() { gl_FragColor = texture2D(bitmap, extra); }");
    std::string source = shader.glFragmentSource();
    // A search limited to position 0 tests for a prefix. GLSL wants the version directive ahead of
    // any other code, so the one in the body has to be removed, not just preceded by a new one.
    EXPECT_EQ(source.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(source.find("#version 100"), std::string::npos);
    EXPECT_NE(source.find("#define texture2D texture"), std::string::npos);
    EXPECT_NE(source.find("vec4 flixel_texture2D(sampler2D"), std::string::npos);
}
