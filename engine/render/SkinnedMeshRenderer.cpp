/*
 * Turns blend-shape weights into a deformed mesh on demand. The setter only stores a weight and
 * raises a dirty flag; the next DrawMesh call rebuilds the cached blend if that flag, the source
 * mesh or its version calls for it. BakeMesh goes through DrawMesh too, so it copies the same
 * geometry that is drawn.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"

int SkinnedMeshRenderer::blendShapeCount() const { return mesh ? static_cast<int>(mesh->blendShapes.size()) : 0; }

bool SkinnedMeshRenderer::IndexOk(int index, const char* what) const {
    if (index >= 0 && index < blendShapeCount()) return true;
    std::string where = gameObject() ? gameObject()->Path() : std::string("?");
    // The key leaves out `what`, so a bad Set and a bad Get of one index on one object share a
    // warning.
    Log::WarnOnce("blendshape:" + where + ":" + std::to_string(index),
                  std::string("SkinnedMeshRenderer.") + what + ": no blend shape " + std::to_string(index) + " on '" +
                      where + "' (its mesh has " + std::to_string(blendShapeCount()) + ")");
    return false;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!IndexOk(index, "SetBlendShapeWeight")) return;
    // Weights grow on demand; shapes past the end count as zero.
    if (weights_.size() <= static_cast<size_t>(index)) weights_.resize(index + 1, 0.0f);
    if (weights_[index] == weight) return;
    weights_[index] = weight;
    dirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!IndexOk(index, "GetBlendShapeWeight")) return 0;
    return static_cast<size_t>(index) < weights_.size() ? weights_[index] : 0.0f;
}

const Mesh* SkinnedMeshRenderer::DrawMesh() {
    const Mesh* src = mesh.get();
    if (!src) return nullptr;
    bool any = std::any_of(weights_.begin(), weights_.end(), [](float w) { return w != 0; });
    // dirty_ is left as it is here, so a weight changed meanwhile is still blended in later.
    if (!any || src->blendShapes.empty()) return src;
    if (dirty_ || blendedFrom_ != src || blendedVersion_ != src->version()) {
        // Weights alter only positions and normals, so the rest is copied again only for a new or
        // changed source.
        if (blendedFrom_ != src || blendedVersion_ != src->version()) {
            blended_.name = src->name;
            blended_.uv = src->uv;
            blended_.colors = src->colors;
            blended_.indices = src->indices;
        }
        src->Blend(weights_, blended_.vertices, blended_.normals);
        blended_.MarkChanged();
        blendedFrom_ = src;
        blendedVersion_ = src->version();
        dirty_ = false;
    }
    return &blended_;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
    // Field by field: assigning a whole Mesh would copy its version and fool upload caches.
    const Mesh* m = DrawMesh();
    static const Mesh empty;
    if (!m) m = &empty;
    out.name = m->name;
    out.vertices = m->vertices;
    out.normals = m->normals;
    out.uv = m->uv;
    out.colors = m->colors;
    out.indices = m->indices;
    out.blendShapes.clear();
    out.MarkChanged();
}
