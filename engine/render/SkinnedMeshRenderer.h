#pragma once
#include <vector>

#include "engine/render/MeshRenderer.h"

// A mesh renderer whose mesh deforms by blend-shape weights (0 to 100 by convention;
// other values extrapolate). Characters' bodies use it, so "the skinned mesh of a model"
// is found with GetComponentInChildren<SkinnedMeshRenderer>().
class SkinnedMeshRenderer : public MeshRenderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(MeshPtr mesh, MaterialPtr material) : MeshRenderer(std::move(mesh), std::move(material)) {}

    // Out-of-range indices warn once and are ignored (Get answers 0).
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    int blendShapeCount() const;

    // The mesh with the current weights applied; the source mesh itself while every
    // weight is zero. Recomputed only when a weight or the source mesh changes.
    const Mesh* DrawMesh() override;
    // A copy of the deformed mesh, e.g. for a collider.
    void BakeMesh(Mesh& out);

private:
    bool IndexOk(int index, const char* what) const;
    std::vector<float> weights_;
    Mesh blended_;
    const Mesh* blendedFrom_ = nullptr;
    uint64_t blendedVersion_ = 0;
    bool dirty_ = true;
};
