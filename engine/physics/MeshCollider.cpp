/*
 * Casts a ray against a mesh's triangles and keeps the nearest hit. The ray is moved into mesh
 * space, checked against cached mesh bounds, then tested against the triangles in turn; normal,
 * barycentric weights and uv are worked out for the winner alone. The same cached bounds give the
 * world box.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/physics/Physics.h"

void MeshCollider::RefreshBounds() const {
    const Mesh* m = sharedMesh.get();
    // The version catches a mesh edited in place, where the pointer stays the same. A null mesh
    // falls through and resets the cached box to zero.
    if (m == boundsMesh_ && m && m->version() == boundsVersion_) return;
    boundsMesh_ = m;
    boundsVersion_ = m ? m->version() : 0;
    localBounds_ = m ? Bounds{m->boundsMin(), m->boundsMax()} : Bounds{};
}

bool MeshCollider::Intersect(const Ray& ray, const glm::mat4& toWorld, float maxDistance, RaycastHit& hit) const {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh || mesh->indices.size() < 3) return false;
    glm::vec3 o, d;
    glm::mat3 normalToWorld;
    if (!ToLocal(ray, toWorld, o, d, normalToWorld)) return false;
    RefreshBounds();
    // Cheap reject in mesh space; the local ray's parameter is still the world distance.
    {
        Bounds b = localBounds_;
        // Flat meshes have no thickness on one axis and rounding could drop their hits, so the box
        // is widened: a 10 by 10 plane gets 0.001 across and 1e-6 on its flat axis.
        glm::vec3 pad = glm::max(glm::abs(b.max - b.min) * 1e-4f, glm::vec3(1e-6f));
        b.min -= pad;
        b.max += pad;
        float tNear = 0, tFar = maxDistance;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
                continue;
            }
            float t1 = (b.min[i] - o[i]) / d[i], t2 = (b.max[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            tNear = std::max(tNear, t1);
            tFar = std::min(tFar, t2);
            if (tNear > tFar) return false;
        }
    }
    const auto& v = mesh->vertices;
    const auto& idx = mesh->indices;
    bool backfaces = Physics::queriesHitBackfaces;
    float best = maxDistance;
    int bestTri = -1;
    float bestU = 0, bestV = 0;
    glm::vec3 bestN(0);
    size_t count = v.size();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        uint32_t i0 = idx[i], i1 = idx[i + 1], i2 = idx[i + 2];
        // Indices past the vertex array would read out of bounds, so such triangles are skipped.
        if (i0 >= count || i1 >= count || i2 >= count) continue;
        glm::vec3 e1 = v[i1] - v[i0], e2 = v[i2] - v[i0];
        glm::vec3 n = glm::cross(e1, e2);   // front side (clockwise winding, left-handed)
        // Direction and normal are both in mesh space, so a mirrored object keeps its front faces.
        float facing = glm::dot(d, n);
        if (facing >= 0 && !backfaces) continue;
        // Moller-Trumbore.
        glm::vec3 p = glm::cross(d, e2);
        float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-20f) continue;   // parallel to the triangle
        float inv = 1.0f / det;
        glm::vec3 s = o - v[i0];
        float u = glm::dot(s, p) * inv;
        // u is the weight of the second vertex and w that of the third; the first gets what
        // remains, so u + w may not pass 1.
        if (u < 0 || u > 1) continue;
        glm::vec3 q = glm::cross(s, e1);
        float w = glm::dot(d, q) * inv;
        if (w < 0 || u + w > 1) continue;
        float t = glm::dot(e2, q) * inv;
        // best starts at maxDistance and shrinks with each hit; on equal distances the later
        // triangle wins.
        if (t < 0 || t > best) continue;
        best = t;
        bestTri = static_cast<int>(i / 3);
        bestU = u;
        bestV = w;
        bestN = n;
    }
    if (bestTri < 0) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    glm::vec3 wn = normalToWorld * bestN;
    float len = glm::length(wn);
    hit.normal = len > 0 ? wn / len : -ray.direction;
    if (glm::dot(hit.normal, ray.direction) > 0) hit.normal = -hit.normal;   // a back face, when allowed
    hit.triangleIndex = bestTri;
    hit.barycentricCoordinate = {1 - bestU - bestV, bestU, bestV};
    uint32_t i0 = idx[bestTri * 3], i1 = idx[bestTri * 3 + 1], i2 = idx[bestTri * 3 + 2];
    // The indices were checked against the vertex count, so they are valid for uv only when both
    // arrays have the same length.
    if (mesh->uv.size() == count)
        hit.textureCoord = mesh->uv[i0] * (1 - bestU - bestV) + mesh->uv[i1] * bestU + mesh->uv[i2] * bestV;
    else
        hit.textureCoord = {0, 0};
    return true;
}

Bounds MeshCollider::WorldBounds(const glm::mat4& toWorld) const {
    RefreshBounds();
    Bounds out{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    // Rotation can make any corner the extreme one, so all eight are transformed. Without a mesh
    // the box shrinks to the object's position.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c(i & 1 ? localBounds_.max.x : localBounds_.min.x, i & 2 ? localBounds_.max.y : localBounds_.min.y,
                    i & 4 ? localBounds_.max.z : localBounds_.min.z);
        out.Encapsulate(glm::vec3(toWorld * glm::vec4(c, 1)));
    }
    return out;
}
