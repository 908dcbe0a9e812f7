#pragma once
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"
#include "tasks/Shared/Painting/PaintMask.h"

class Text;

// A flat surface (a quad in its object's x-y plane, `surfaceSize` metres, uv 0..1 from its
// bottom-left corner) that carries a PaintMask in a material's mask slot and takes brush
// strokes while enabled. Strokes are in mask texels; the owner maps the pointer's ray hit
// (or any world point on the surface) to texels. Once a frame it sends what changed to
// the texture and shows the remaining share on `counter` (the label only shows it: the
// number is RemainingShare()).
class PaintableMesh : public Component {
public:
    glm::vec2 surfaceSize{1, 1};
    MaterialPtr material;
    std::string maskProperty = "_MaskTex";
    Ref<Text> counter;
    std::string counterPrefix = "";

    // Takes the mask, hands its texture to the material and remembers it as the start.
    void SetMask(PaintMask mask);
    PaintMask& mask() { return *mask_; }
    const PaintMask& mask() const { return *mask_; }
    bool hasMask() const { return mask_.has_value(); }

    // World point on the surface <-> texel coordinates (continuous, texel centres at +0.5).
    glm::vec2 WorldToTexel(const glm::vec3& world) const;
    glm::vec3 TexelToWorld(glm::vec2 texel) const;
    glm::vec2 UvToTexel(glm::vec2 uv) const;
    float TexelsPerMetre() const;

    // Stamps `brush` from one texel point to another, at most `spacing` texels apart, so a
    // fast stroke leaves no gaps. Nothing while disabled. Returns the amount removed.
    double StrokeTexels(glm::vec2 from, glm::vec2 to, const PaintBrush& brush, float spacing);
    // One stamp at a texel point.
    double StampTexel(glm::vec2 at, const PaintBrush& brush);

    // Remaining share of the starting amount, 1 down to 0 (0 for a surface that started clean).
    float RemainingShare() const { return mask_ ? mask_->Share() : 0; }

    void LateUpdate() override;
    // Uploads what changed and refreshes the label now (LateUpdate does it each frame).
    void Flush();

    std::string TypeName() const override { return "PaintableMesh"; }

private:
    std::optional<PaintMask> mask_;
    float shownShare_ = -1;
};
