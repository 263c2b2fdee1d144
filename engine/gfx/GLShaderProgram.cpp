/*
 * Compiles and links a vertex and fragment shader pair into one GL program, then caches its active
 * uniforms by name so later lookups need no driver call. Each failure path in build frees the GL
 * objects made so far, fills the log and returns nullptr. The finished object remembers the
 * renderer generation it was made under, which decides whether its destructor may delete the
 * program.
 */
#include "gfx/GLShaderProgram.hpp"

#include <epoxy/gl.h>

#include <vector>

#include "gfx/Renderer.hpp"

namespace {

// Returns 0 on failure, which GL never uses as a shader name, and puts the stage in front of the
// driver's message.
GLuint compileStage(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminator and can be 0 when there is no log; keeping
        // at least one zero byte makes the buffer a valid C string either way.
        std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
        log = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
              std::string(buffer.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<GLShaderProgram> GLShaderProgram::build(const std::string& vertexSource,
                                                        const std::string& fragmentSource, std::string& log) {
    GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) return nullptr;
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots take effect only at link time, so they are bound before glLinkProgram. Fixed
    // slots let one vertex layout serve every program built here.
    glBindAttribLocation(program, POSITION, "a_position");
    glBindAttribLocation(program, TEX_COORD, "a_texCoord");
    glBindAttribLocation(program, COLOR_MULTIPLIER, "a_colorMultiplier");
    glBindAttribLocation(program, COLOR_OFFSET, "a_colorOffset");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them for deletion and frees them together
    // with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
        log = "link: " + std::string(buffer.data());
        glDeleteProgram(program);
        return nullptr;
    }
    Renderer* renderer = Renderer::current();
    std::unique_ptr<GLShaderProgram> out(new GLShaderProgram(program, renderer ? renderer->generation() : 0));
    out->readUniforms();
    return out;
}

GLShaderProgram::~GLShaderProgram() {
    Renderer* renderer = Renderer::current();
    // GL ids mean something only in their own context. If the renderer is gone or has been
    // replaced, the program went with its context, and the same number might now name a different
    // program.
    if (id_ && renderer && renderer->generation() == generation_) glDeleteProgram(id_);
}

void GLShaderProgram::readUniforms() {
    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    char name[256];
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        // Builds the key from the reported length, then cuts an array suffix: "weights[0]" is
        // stored as "weights", with its element count in size.
        std::string key(name, static_cast<size_t>(length));
        // Arrays are reported as "name[0]"; scripts and game code use the bare name.
        if (key.size() > 3 && key.compare(key.size() - 3, 3, "[0]") == 0) key.resize(key.size() - 3);
        // The location is asked for with the name as GL reported it, not the shortened key.
        uniforms_[key] = Info{glGetUniformLocation(id_, name), type, size};
    }
}

// glUniform calls silently ignore location -1, so setting a uniform the linker removed does
// nothing.
int GLShaderProgram::uniformLocation(const std::string& name) {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? -1 : it->second.location;
}

// When the name is absent, type and size are left untouched, so the result must be checked before
// using them.
bool GLShaderProgram::uniformInfo(const std::string& name, unsigned int& type, int& size) {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end()) return false;
    type = it->second.type;
    size = it->second.size;
    return true;
}
