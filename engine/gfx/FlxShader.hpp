#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GLShaderProgram;

// A fragment shader for sprites, written as the body of a GLSL 1.x / ES fragment shader. The
// engine prepends a header giving
//     uniform sampler2D bitmap; varying vec2 openfl_TextureCoordv; uniform vec2 openfl_TextureSize;
//     vec4 flixel_texture2D(sampler2D, vec2)  // the texel with the sprite's alpha and colour transform
// and translates the result to GLSL 330 core. One object may be shared by many sprites; uniform
// values belong to the object. Compiled lazily on the main thread at first use; when it does not
// compile the log is traced and sprites using it draw with the default shader.
class FlxShader {
public:
    explicit FlxShader(std::string fragmentBody);
    virtual ~FlxShader();
    FlxShader(const FlxShader&) = delete;
    FlxShader& operator=(const FlxShader&) = delete;

    // Uniforms by name. setFloatArray fills a vecN, or an array of floats / vecN, in order.
    void setFloat(const std::string& name, float value);
    void setInt(const std::string& name, int value);
    void setBool(const std::string& name, bool value);
    void setFloatArray(const std::string& name, std::vector<float> values);

    std::optional<float> getFloat(const std::string& name) const;
    std::optional<int> getInt(const std::string& name) const;
    std::optional<bool> getBool(const std::string& name) const;
    std::optional<std::vector<float>> getFloatArray(const std::string& name) const;

    const std::string& fragmentBody() const { return fragmentBody_; }
    // The full GLSL 330 core source handed to the driver.
    std::string glFragmentSource() const;

    // Main thread, with a GL context: compiles at first call. nullptr when compiling failed.
    GLShaderProgram* program();
    // True when a quad drawn with `a` looks exactly like one drawn with `b`: the same source and
    // the same uniform values (so two sprites with their own, equal shaders share a draw call).
    static bool drawsAlike(const FlxShader* a, const FlxShader* b);
    bool failed() const { return failed_; }

private:
    friend class Renderer;
    // Sends changed uniform values to the program (bound, main thread).
    void uploadUniforms();
    struct Uniform {
        enum class Kind { FLOAT, INT, BOOL, FLOATS } kind;
        std::vector<float> floats;
        int integer = 0;
        bool operator==(const Uniform&) const = default;
    };
    std::string fragmentBody_;
    std::map<std::string, Uniform> uniforms_;
    bool uniformsDirty_ = true;
    // Shared by every shader of the same source (built once per renderer); uniforms are uploaded
    // again whenever another shader used the program last.
    std::shared_ptr<GLShaderProgram> program_;
    bool failed_ = false;
    unsigned int programGeneration_ = 0;  // renderer instance the program was built for
};
