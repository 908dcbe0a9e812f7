/*
 * Converts points on a flat quad to mask texels, stamps brushes there and shows the result. World
 * points pass through the object's local plane to uv and then to texels. Stamps change the mask at
 * once, while the texture and label wait for Flush.
 */
#include "tasks/Shared/Painting/PaintableMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Object.h"
#include "engine/ui/Text.h"

void PaintableMesh::SetMask(PaintMask mask) {
    mask.MarkStart();
    mask_.emplace(std::move(mask));
    if (material) material->SetTexture(maskProperty, mask_->texture());
    // -1 lies outside Share's range, so the next Flush rewrites the label even if the new share
    // equals the old.
    shownShare_ = -1;
}

glm::vec2 PaintableMesh::WorldToTexel(const glm::vec3& world) const {
    // Local x 0 is mid-surface: with surfaceSize.x 2 and a mask 256 wide, 0.5 gives uv 0.75, texel
    // 192.
    glm::vec3 local = gameObject()->transform.InverseTransformPoint(world);
    glm::vec2 uv{local.x / surfaceSize.x + 0.5f, local.y / surfaceSize.y + 0.5f};
    return UvToTexel(uv);
}

glm::vec3 PaintableMesh::TexelToWorld(glm::vec2 texel) const {
    if (!mask_) return gameObject()->transform.Position();
    glm::vec2 uv{texel.x / static_cast<float>(mask_->width()), texel.y / static_cast<float>(mask_->height())};
    return gameObject()->transform.TransformPoint({(uv.x - 0.5f) * surfaceSize.x, (uv.y - 0.5f) * surfaceSize.y, 0});
}

glm::vec2 PaintableMesh::UvToTexel(glm::vec2 uv) const {
    if (!mask_) return {0, 0};
    return {uv.x * static_cast<float>(mask_->width()), uv.y * static_cast<float>(mask_->height())};
}

float PaintableMesh::TexelsPerMetre() const {
    if (!mask_ || surfaceSize.x <= 0) return 1;
    return static_cast<float>(mask_->width()) / surfaceSize.x;
}

double PaintableMesh::StampTexel(glm::vec2 at, const PaintBrush& brush) {
    if (!enabled() || !mask_) return 0;
    // A plain cast would turn -0.3 into texel 0; floor gives -1, outside the mask.
    return mask_->Stamp(brush, static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
}

double PaintableMesh::StrokeTexels(glm::vec2 from, glm::vec2 to, const PaintBrush& brush, float spacing) {
    if (!enabled() || !mask_) return 0;
    float length = glm::length(to - from);
    // Length 10 at spacing 4 takes 3 steps; a zero-length stroke still stamps once.
    int steps = std::max(1, static_cast<int>(std::ceil(length / std::max(0.5f, spacing))));
    double removed = 0;
    // Skips `from`, so chained strokes don't stamp their joint twice.
    for (int s = 1; s <= steps; ++s) removed += StampTexel(from + (to - from) * (static_cast<float>(s) / steps), brush);
    return removed;
}

void PaintableMesh::Flush() {
    if (!mask_) return;
    mask_->Upload();
    float share = RemainingShare();
    Text* label = counter.get();
    if (!label || share == shownShare_) return;
    shownShare_ = share;
    // Whole percent for the player; never 0% while some is left, never 100% once some is gone.
    int percent = static_cast<int>(std::lround(share * 100));
    if (share > 0 && percent == 0) percent = 1;
    if (share < 1 && percent == 100) percent = 99;
    label->text = counterPrefix + std::to_string(percent) + "%";
}

void PaintableMesh::LateUpdate() { Flush(); }
