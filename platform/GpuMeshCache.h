#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

class Mesh;

// Vertex and index buffers of the meshes drawn, uploaded once per mesh version. Each entry
// remembers who owns the mesh (its shared_ptr, or the renderer that holds a deformed copy),
// so a new mesh that happens to get a freed mesh's address is never drawn with stale data.
class GpuMeshCache {
public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_INT;   // 16-bit indices where the vertices allow
        uint64_t version = 0;
        std::weak_ptr<const void> owner;
        uint64_t lastUsed = 0;
        uint64_t stamp = 0;      // the upload it holds
        bool drawable = false;   // false for empty or broken meshes (bad indices)
    };

    GpuMeshCache() = default;
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;
    ~GpuMeshCache() { Clear(); }

    // The buffers for `mesh` as it is now; null when it has nothing to draw.
    const Entry* Get(const Mesh& mesh, const std::shared_ptr<const void>& owner, uint64_t frame);
    // Frees entries whose owner is gone or that were not drawn for `maxIdleFrames`.
    void Collect(uint64_t frame, uint64_t maxIdleFrames = 600);
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t uploads() const { return uploads_; }

    // Fills a VAO/VBO/IBO with the mesh in the cache's vertex layout (position, normal,
    // uv, colour), with 16-bit indices when it has at most 65,536 vertices; false (and
    // nothing to draw) for an empty or broken mesh.
    static bool Upload(const Mesh& mesh, GLuint vao, GLuint vbo, GLuint ibo, GLenum usage, GLsizei& indexCount,
                       GLenum& indexType);

private:
    static void Free(Entry& e);
    std::unordered_map<const Mesh*, Entry> entries_;
    size_t uploads_ = 0;
};
