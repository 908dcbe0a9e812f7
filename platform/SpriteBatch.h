#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

class GlProgram;

// Collects flat textured triangles (UI, text, particles, line ribbons) and draws them in as
// few calls as the texture and clip changes allow.
class SpriteBatch {
public:
    struct Vertex {
        glm::vec4 position;   // homogeneous, before uMatrix
        glm::vec2 uv;
        glm::vec4 color;
    };

    SpriteBatch() = default;
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    ~SpriteBatch();

    // Starts a run drawn through `matrix`; the program must be in use.
    void Begin(GlProgram& program, const glm::mat4& matrix);
    void SetTexture(GLuint texture);
    // Scissor box in pixels (x, y, width, height); nullopt draws unclipped.
    void SetScissor(std::optional<glm::ivec4> box);
    // Appends triangles; indices refer to `vertices`.
    void Add(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
    void Flush();
    size_t drawCalls() const { return drawCalls_; }
    void ResetStats() { drawCalls_ = 0; }

private:
    void Ensure();
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint texture_ = 0;
    std::optional<glm::ivec4> scissor_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    size_t drawCalls_ = 0;
};
