/*
 * Compiles a vertex and a fragment shader and links them into one GL program, whose uniform
 * locations are then looked up by name and remembered. Build stops at the first step that fails
 * and returns false with the driver's log in the error. Building, first lookups and deletion need
 * the GL context to be current.
 */
#include "platform/GlProgram.h"

#include <vector>

namespace {
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so a reported length of 0 still gives a valid empty string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::VersionHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

bool GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, bool gles,
                      std::string& error) {
    std::string header = VersionHeader(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Only marks them: attached shaders live until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    // Replaced only after a successful link, so a failed rebuild keeps the old program usable.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program.
    uniforms_.clear();
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A -1 is kept too, so a missing name is asked for once per build.
    uniforms_.emplace(name, loc);
    return loc;
}
