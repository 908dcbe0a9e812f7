#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneDrawables.h"

// Draws a mesh with a material at its object's transform. Meshes built from several
// parts carry per-vertex colours instead of several materials.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), material(std::move(material)) {}

    MeshPtr mesh;
    MaterialPtr material;
    bool castShadows = false;   // kept for authored data; the renderer draws no shadows
    bool receiveShadows = false;
    // A coarser copy drawn instead while the mesh's bounds appear less than
    // `lowDetailBelowPixels` tall on screen (0 or no copy: always the full mesh).
    MeshPtr lowDetailMesh;
    float lowDetailBelowPixels = 0;

    // The geometry to draw this frame (blend shapes applied where the renderer has them).
    // Null when there is no mesh. Its version() changes whenever the geometry does.
    virtual const Mesh* DrawMesh();

private:
    SceneDrawable drawable_{this, SceneDrawables::Kind::Mesh};
};
