/*
 * Turns a sprite shader's body into GLSL 330 core source, builds it on demand and keeps the
 * uniform values that go with it. The setters only record values and mark them dirty; nothing
 * reaches GL until uploadUniforms runs, which needs program() to have succeeded first. Shaders
 * with identical full source share one GL program through a cache tied to the current renderer's
 * generation. Because uniforms live in the GL program, the cache also remembers which shader wrote
 * to it last, so another shader's values are replaced before drawing.
 */
#include "gfx/FlxShader.hpp"

#include <epoxy/gl.h>

#include "core/FlxStringUtil.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/GLShaderProgram.hpp"
#include "gfx/Renderer.hpp"

namespace {

// GLSL 1.x / ES names mapped onto 330 core, then what every sprite shader may use.
const char* FRAGMENT_HEADER = R"(#version 330 core
#define varying in
#define texture2D texture
#define gl_FragColor openfl_FragColor
out vec4 openfl_FragColor;
uniform sampler2D bitmap;
uniform vec2 openfl_TextureSize;
varying vec2 openfl_TextureCoordv;
flat varying float openfl_Alphav;
flat varying vec4 openfl_ColorMultiplierv;
flat varying vec4 openfl_ColorOffsetv;
// The texel (premultiplied) with the sprite's colour transform and alpha applied.
vec4 flixel_texture2D(sampler2D bmp, vec2 coord) {
    vec4 color = texture(bmp, coord);
    if (color.a == 0.0) return vec4(0.0);
    color = vec4(color.rgb / color.a, color.a);
    color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);
    if (color.a > 0.0) return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
    return vec4(0.0);
}
)";

// Where a body written for the engine asks for the header.
const std::string HEADER_PRAGMA = "#pragma header";

}  // namespace

FlxShader::FlxShader(std::string fragmentBody) : fragmentBody_(std::move(fragmentBody)) {}
FlxShader::~FlxShader() = default;

std::string FlxShader::glFragmentSource() const {
    std::string body = fragmentBody_;
    // A body's own version line would come after ours; the header fixes the version.
    for (size_t at = body.find("#version"); at != std::string::npos; at = body.find("#version")) {
        // The newline is left in place, so the lines after it keep their numbering relative to one
        // another. A version line that ends the text without a newline is erased to the end.
        size_t end = body.find('\n', at);
        body.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    size_t pragma = body.find(HEADER_PRAGMA);
    if (pragma != std::string::npos) {
        body.erase(pragma, HEADER_PRAGMA.size());
        return std::string(FRAGMENT_HEADER) + body;
    }
    return std::string(FRAGMENT_HEADER) + body;
}

namespace {

// The programs of one renderer by fragment source, and which shader's uniforms each one holds.
struct ProgramCache {
    // Entries are valid for this renderer generation only; program() empties the cache when it
    // differs.
    unsigned int generation = 0;
    // Weak, so a program lives only as long as something else, such as a shader using it, holds
    // it.
    std::map<std::string, std::weak_ptr<GLShaderProgram>> bySource;
    // Both pointers serve as identities and are not dereferenced. A stale entry cannot suppress a
    // shader's first upload, because program() marks its uniforms dirty whenever it hands that
    // shader a newly obtained program.
    std::map<const GLShaderProgram*, const FlxShader*> uploadedBy;
};

// A function-local static, built at the first call, so it does not depend on the initialisation
// order of other globals.
ProgramCache& programCache() {
    static ProgramCache cache;
    return cache;
}

}  // namespace

GLShaderProgram* FlxShader::program() {
    // A failure sticks for the life of the object: the build is not tried again and the log is
    // traced once.
    if (failed_) return nullptr;
    Renderer* renderer = Renderer::current();
    if (!renderer) return nullptr;
    // The quick path for each later draw. A program from another generation belongs to another
    // renderer's context, so it falls through and is obtained anew.
    if (program_ && programGeneration_ == renderer->generation()) return program_.get();
    ProgramCache& cache = programCache();
    if (cache.generation != renderer->generation()) {
        cache = ProgramCache{};
        cache.generation = renderer->generation();
    }
    const std::string source = glFragmentSource();
    programGeneration_ = renderer->generation();
    // Indexing adds an empty entry for unseen source, and lock() gives null both for that and for
    // a program that has since died; either way it is built below.
    program_ = cache.bySource[source].lock();
    if (!program_) {
        std::string log;
        program_ = GLShaderProgram::build(Renderer::vertexSource(), source, log);
        if (!program_) {
            failed_ = true;
            Log::trace("shader: does not compile; drawing with the default shader instead:\n" + log);
            return nullptr;
        }
        cache.bySource[source] = program_;
    }
    // The program is new to this object, even if shared, so it may hold defaults or another
    // shader's values.
    uniformsDirty_ = true;
    return program_.get();
}

bool FlxShader::drawsAlike(const FlxShader* a, const FlxShader* b) {
    // Null stands for no shader of its own, so two nulls are alike while null and a real shader
    // are not.
    if (a == b) return true;
    if (!a || !b) return false;
    // Programs are shared by source, so comparing pointers spares a text comparison once both are
    // built. Until then the bodies are compared.
    const bool sameSource =
        a->program_ && b->program_ ? a->program_ == b->program_ : a->fragmentBody_ == b->fragmentBody_;
    return sameSource && a->uniforms_ == b->uniforms_;
}

void FlxShader::setFloat(const std::string& name, float value) {
    // Replaces the whole entry, kind included: after setInt on the same name, getFloat yields
    // nullopt.
    uniforms_[name] = Uniform{Uniform::Kind::FLOAT, {value}, 0};
    uniformsDirty_ = true;
}

void FlxShader::setInt(const std::string& name, int value) {
    uniforms_[name] = Uniform{Uniform::Kind::INT, {}, value};
    uniformsDirty_ = true;
}

void FlxShader::setBool(const std::string& name, bool value) {
    uniforms_[name] = Uniform{Uniform::Kind::BOOL, {}, value ? 1 : 0};
    uniformsDirty_ = true;
}

void FlxShader::setFloatArray(const std::string& name, std::vector<float> values) {
    uniforms_[name] = Uniform{Uniform::Kind::FLOATS, std::move(values), 0};
    uniformsDirty_ = true;
}

std::optional<float> FlxShader::getFloat(const std::string& name) const {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end() || it->second.kind != Uniform::Kind::FLOAT) return std::nullopt;
    // Safe to index because setFloat, the one place that stores this kind, puts exactly one value
    // in.
    return it->second.floats[0];
}

std::optional<int> FlxShader::getInt(const std::string& name) const {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end() || it->second.kind != Uniform::Kind::INT) return std::nullopt;
    return it->second.integer;
}

std::optional<bool> FlxShader::getBool(const std::string& name) const {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end() || it->second.kind != Uniform::Kind::BOOL) return std::nullopt;
    return it->second.integer != 0;
}

std::optional<std::vector<float>> FlxShader::getFloatArray(const std::string& name) const {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end() || it->second.kind != Uniform::Kind::FLOATS) return std::nullopt;
    return it->second.floats;
}

void FlxShader::uploadUniforms() {
    if (!program_) return;
    // A reference into the map, so assigning to it below records the new holder. A program not
    // seen before starts with null, which matches no shader.
    const FlxShader*& holder = programCache().uploadedBy[program_.get()];
    // Skipped only when both hold: nothing changed here and no other shader has written to the
    // program since.
    if (!uniformsDirty_ && holder == this) return;
    uniformsDirty_ = false;
    holder = this;
    static const std::string REASON = "; value ignored";
    for (auto& [name, value] : uniforms_) {
        unsigned int type = 0;
        int size = 0;
        if (!program_->uniformInfo(name, type, size)) continue;  // optimised out or misspelt: as GL does
        int location = program_->uniformLocation(name);
        if (value.kind == Uniform::Kind::INT || value.kind == Uniform::Kind::BOOL) {
            // GL rejects an integer upload to a float uniform, so setInt(name, 2) on a float
            // uniform is sent as 2.0.
            if (type == GL_FLOAT)
                glUniform1f(location, static_cast<float>(value.integer));
            else
                glUniform1i(location, value.integer);
            continue;
        }
        const auto& f = value.floats;
        int components = 1;
        switch (type) {
            case GL_FLOAT:
                components = 1;
                break;
            case GL_FLOAT_VEC2:
                components = 2;
                break;
            case GL_FLOAT_VEC3:
                components = 3;
                break;
            case GL_FLOAT_VEC4:
                components = 4;
                break;
            case GL_INT:
            case GL_BOOL:
                // A float list given to an int or bool uniform supplies just its first element,
                // converted; an empty list sends nothing.
                if (!f.empty()) glUniform1i(location, Std::toInt(f[0]));
                continue;
            default:
                Log::trace("shader: uniform \"" + name + "\" is not a float type" + REASON);
                continue;
        }
        // Whole vectors only: five floats for a vec2 give a count of 2, and the fifth is left out.
        int count = static_cast<int>(f.size()) / components;
        if (count < 1) {
            Log::trace("shader: uniform \"" + name + "\" got " +
                       FlxStringUtil::formatCount(static_cast<long long>(f.size()), "value") + ", needs " +
                       std::to_string(components) + REASON);
            continue;
        }
        // Surplus elements are dropped: eight floats for a vec2 array of size 3 give 4, cut to 3.
        if (count > size) count = size;
        switch (components) {
            case 1:
                glUniform1fv(location, count, f.data());
                break;
            case 2:
                glUniform2fv(location, count, f.data());
                break;
            case 3:
                glUniform3fv(location, count, f.data());
                break;
            case 4:
                glUniform4fv(location, count, f.data());
                break;
        }
    }
}
