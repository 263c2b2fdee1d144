#pragma once

#include <memory>
#include <string>
#include <unordered_map>

// A linked GL program with its uniform locations. Renderer-internal; main thread with the GL
// context current. The program is freed only while the context that made it is alive.
class GLShaderProgram {
public:
    // Attribute slots every sprite program binds (the renderer's vertex layout).
    enum Attribute : unsigned int { POSITION = 0, TEX_COORD = 1, COLOR_MULTIPLIER = 2, COLOR_OFFSET = 3 };

    // nullptr when compiling or linking fails; `log` then holds the driver's message.
    static std::unique_ptr<GLShaderProgram> build(const std::string& vertexSource,
                                                  const std::string& fragmentSource, std::string& log);
    ~GLShaderProgram();
    GLShaderProgram(const GLShaderProgram&) = delete;
    GLShaderProgram& operator=(const GLShaderProgram&) = delete;

    unsigned int id() const { return id_; }
    // -1 when the program has no active uniform of that name.
    int uniformLocation(const std::string& name);
    // GL type (GL_FLOAT_VEC3, ...) and array size of an active uniform; false when absent.
    bool uniformInfo(const std::string& name, unsigned int& type, int& size);

private:
    GLShaderProgram(unsigned int id, unsigned int generation) : id_(id), generation_(generation) {}
    unsigned int id_ = 0;
    unsigned int generation_ = 0;  // the renderer instance whose context owns the program
    struct Info {
        int location;
        unsigned int type;
        int size;
    };
    std::unordered_map<std::string, Info> uniforms_;
    void readUniforms();
};
