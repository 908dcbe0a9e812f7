/*
 * Gathers triangles in memory and sends them as one indexed draw while texture and scissor stay
 * the same. Changing either, or calling Begin, first flushes the queue, so triangles are drawn
 * with the state they were added under. The last Add needs a Flush after it, and the caller makes
 * the shader program current, since Begin and Flush only set uniforms and draw.
 */
#include "platform/SpriteBatch.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/GlProgram.h"

// Deleting needs the GL context current; names still 0 were never created.
SpriteBatch::~SpriteBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

void SpriteBatch::Ensure() {
    // GL objects are made on first use, and later calls stop here.
    if (vao_) return;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer binding, so Flush need not repeat it; the
    // GL_ARRAY_BUFFER binding is not part of that state, so Flush binds it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void SpriteBatch::Begin(GlProgram& program, const glm::mat4& matrix) {
    // Queued triangles must go out before the matrix they were added under is overwritten.
    Flush();
    Ensure();
    glUniformMatrix4fv(program.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(program.Uniform("uTex"), 0);
}

void SpriteBatch::SetTexture(GLuint texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void SpriteBatch::SetScissor(std::optional<glm::ivec4> box) {
    if (box == scissor_) return;
    Flush();
    scissor_ = box;
}

void SpriteBatch::Add(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount) {
    // Indices count from the caller's own first vertex: with 4 vertices already queued, index 2
    // becomes 6.
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] < vertexCount) indices_.push_back(base + indices[i]);
        else indices_.push_back(base);   // a bad index collapses its triangle instead of reading past the end
}

void SpriteBatch::Flush() {
    // Vertices added without indices draw nothing and are dropped, so they don't shift later
    // batches.
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    Ensure();
    if (scissor_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor_->x, scissor_->y, scissor_->z, scissor_->w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    // Only whole triangles are drawn: 8 indices give 6.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size() / 3 * 3), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Left enabled, the scissor would also cut later clears and draws made outside this batch.
    glDisable(GL_SCISSOR_TEST);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}
