#pragma once
#include <vector>

#include "engine/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"

class MeshRenderer;

// The characters are rigid parts on joints rather than one skinned mesh. This renderer on
// a character's root draws nothing itself and stands for the whole body: code that looks
// for "the skinned mesh of the model" (GetComponentInChildren<SkinnedMeshRenderer>) finds
// it first, and enabling or disabling it shows or hides every part listed in `parts`.
class BodySkin : public SkinnedMeshRenderer {
public:
    std::vector<Ref<MeshRenderer>> parts;

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "BodySkin"; }

private:
    void ShowParts(bool visible);
};
