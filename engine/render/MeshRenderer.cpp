/*
 * Draws the assigned mesh as it is; SkinnedMeshRenderer overrides this to blend.
 */
#include "engine/render/MeshRenderer.h"

const Mesh* MeshRenderer::DrawMesh() { return mesh.get(); }
