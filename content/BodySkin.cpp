/*
 * Passes this component's enable and disable on to the listed renderers, skipping empty references
 * and itself.
 */
#include "content/BodySkin.h"

#include "engine/render/MeshRenderer.h"

void BodySkin::OnEnable() { ShowParts(true); }
void BodySkin::OnDisable() { ShowParts(false); }

void BodySkin::ShowParts(bool visible) {
    for (auto& part : parts)
        if (MeshRenderer* r = part.get(); r && r != this) r->SetEnabled(visible);
}
