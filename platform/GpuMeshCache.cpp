/*
 * Turns CPU meshes into interleaved vertex and index buffers on the GPU and keeps them from frame
 * to frame, keyed by mesh address. Get is the way in: it compares the entry's owner and version
 * with the mesh, runs Upload when either differs, and gives the entry a fresh stamp so that a
 * caller can tell new contents from old. Collect and Clear release entries through Free. Uploading
 * and freeing call GL, so the context must be current for them, including when the cache is
 * destroyed.
 */
#include "platform/GpuMeshCache.h"

#include <vector>

#include <glm/glm.hpp>

#include "engine/Log.h"
#include "engine/render/Mesh.h"
#include "platform/GpuStamp.h"

namespace {
// Neither pointer ordering before the other means both share one control block, so a reused
// address alone never matches. The expired test also rejects two empty pointers, so an entry
// stored with a null owner counts as changed on each Get.
bool SameOwner(const std::weak_ptr<const void>& a, const std::shared_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a) && !a.expired();
}

// Smooth normals for meshes that came without any, by the engine's winding convention.
std::vector<glm::vec3> GuessNormals(const Mesh& m) {
    std::vector<glm::vec3> n(m.vertices.size(), glm::vec3(0));
    // The cross product is left unnormalised: its length grows with the triangle's area, so large
    // triangles weigh more in a shared vertex's normal. Corners (0,0,0), (1,0,0), (0,1,0) add
    // (0,0,1) to each.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        glm::vec3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        n[a] += f, n[b] += f, n[c] += f;
    }
    for (auto& v : n) {
        float len = glm::length(v);
        // A vertex used by no triangle, or only by flat ones, sums to about zero; it points up
        // rather than being divided by zero.
        v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
    }
    return n;
}
}  // namespace

bool GpuMeshCache::Upload(const Mesh& m, GLuint vao, GLuint vbo, GLuint ibo, GLenum usage, GLsizei& indexCount,
                          GLenum& indexType) {
    // Set before any early return, so a refused mesh leaves a count of zero.
    indexCount = 0;
    indexType = GL_UNSIGNED_INT;
    size_t count = m.vertices.size();
    if (count == 0 || m.indices.size() < 3) return false;
    // The whole list is checked first because GuessNormals indexes the vertices without a check,
    // and so would the GPU.
    for (uint32_t i : m.indices)
        if (i >= count) {
            Log::WarnOnce("mesh-bad-index:" + m.name,
                          "Mesh \"" + m.name + "\" has a triangle index past its vertices; it is not drawn");
            return false;
        }
    // An attribute counts only with exactly one value per vertex. Otherwise normals are computed,
    // uv is zero and colour is white.
    bool ownNormals = m.normals.size() == count;
    std::vector<glm::vec3> guessed;
    if (!ownNormals) guessed = GuessNormals(m);
    const std::vector<glm::vec3>& normals = ownNormals ? m.normals : guessed;
    bool hasUv = m.uv.size() == count, hasColor = m.colors.size() == count;

    std::vector<float> data;
    data.reserve(count * 12);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3& p = m.vertices[i];
        const glm::vec3& n = normals[i];
        glm::vec2 uv = hasUv ? m.uv[i] : glm::vec2(0);
        glm::vec4 c = hasColor ? m.colors[i] : glm::vec4(1);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    // The VAO records the index buffer binding, so this must come while `vao` is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // The highest index is count - 1, so 65536 vertices reach 65535, the largest 16-bit value.
    if (count <= 65536) {
        // Half the driver's copy of the indices, for all but the largest meshes.
        std::vector<uint16_t> small(m.indices.begin(), m.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * sizeof(uint16_t)), small.data(),
                     usage);
        indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                     m.indices.data(), usage);
    }
    const GLsizei stride = 12 * sizeof(float);
    const GLint sizes[4] = {3, 3, 2, 4};
    // The byte offsets come out as 0, 12, 24 and 32, within a stride of 48.
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    // Drops a trailing partial triangle: 7 indices draw as 6.
    indexCount = static_cast<GLsizei>(m.indices.size() / 3 * 3);
    return true;
}

const GpuMeshCache::Entry* GpuMeshCache::Get(const Mesh& mesh, const std::shared_ptr<const void>& owner,
                                             uint64_t frame) {
    // A mesh not seen before gets an empty entry here, whose expired owner forces the first
    // upload.
    Entry& e = entries_[&mesh];
    bool same = SameOwner(e.owner, owner);
    if (e.vao && !same) Free(e);   // another mesh now lives at a freed mesh's address
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    if (!same || e.version != mesh.version()) {
        // A mesh that changes after its first upload (a deforming face) gets the streaming hint.
        e.drawable = Upload(mesh, e.vao, e.vbo, e.ibo, same ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW, e.indexCount,
                            e.indexType);
        // Recorded even when Upload refused the mesh, so a broken one is not checked again until
        // its version or owner changes.
        e.version = mesh.version();
        e.owner = owner;
        e.stamp = NextGpuStamp();
        ++uploads_;
    }
    e.lastUsed = frame;
    return e.drawable ? &e : nullptr;
}

void GpuMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    // Back to zero names, which is what makes Get generate new ones.
    e = Entry{};
}

void GpuMeshCache::Collect(uint64_t frame, uint64_t maxIdleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The subtraction is unsigned, so `frame` must not be behind `lastUsed`. With a limit of
        // 600, an entry last used at frame 100 goes at frame 701.
        if (it->second.owner.expired() || frame - it->second.lastUsed > maxIdleFrames) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Clear() {
    for (auto& [mesh, e] : entries_) Free(e);
    entries_.clear();
}
