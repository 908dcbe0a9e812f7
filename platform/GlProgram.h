#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

// A linked shader program. Sources are written without a #version line: GL ES 3.0 gets
// "#version 300 es" with default precisions, desktop GL 3.3 core gets "#version 330 core".
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    bool Build(const std::string& vertexSource, const std::string& fragmentSource, bool gles, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);   // -1 when the program has no such uniform
    GLuint id() const { return id_; }

    static std::string VersionHeader(bool gles);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};
