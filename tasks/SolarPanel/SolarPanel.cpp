/*
 * Turns a held pointer into stamps on the panel's dirt mask and keeps count of the dirt left.
 * Start builds the working mask, hands its texture to the material and records the starting total;
 * until it has run, Update does nothing. Each frame Update reads the pointer, lets Wipe cast a ray
 * and stamp, and then handles the space key. The stroke state, lastPaintPixelPosition and
 * strokeStamped_, carries over between frames.
 */
#include "tasks/SolarPanel/SolarPanel.h"

#include <cmath>
#include <cstdlib>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/anim/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

void SolarPanel::Start() {
    started_ = true;
    if (!dirtMaskTextureBase) {
        Log::Error("SolarPanel (" + gameObject()->Path() + "): no dirt mask; the panel stays clean");
        mask_.emplace(1, 1, 0);
    } else {
        mask_.emplace(PaintMask::FromGreen(*dirtMaskTextureBase));
    }
    dirtMaskTexture = mask_->texture();
    if (material) material->SetTexture(kMaskProperty, dirtMaskTexture);
    if (dirtBrush) brush_ = PaintBrush::FromGreen(*dirtBrush);
    if (!solarAnimation) solarAnimation = Ref<Animation>(gameObject()->GetComponent<Animation>());
    dirtAmountTotal = static_cast<float>(mask_->StartTotal());
    dirtAmount = dirtAmountTotal;
}

bool SolarPanel::IsMine(const Object* hit) const {
    for (const Object* o = hit; o; o = o->parent())
        if (o == gameObject()) return true;
    return false;
}

void SolarPanel::Update() {
    if (!started_) return;
    pointer_.Update();
    // Cleared at both ends of a press, so a new stroke's first stamp is not joined by a band to
    // where the last one ended.
    if (pointer_.Down() || pointer_.Ended()) strokeStamped_ = false;
    if (pointer_.Held() && TaskPointer::InputLive()) Wipe();
    // Read every frame, stamp or no stamp.
    if (Input::GetKeyDown(Key::Space)) {
        if (Animation* a = solarAnimation.get()) a->Play(isFlipped ? "SolarPanelFlipBack" : "SolarPanelFlip");
        isFlipped = !isFlipped;
    }
}

void SolarPanel::Wipe() {
    Camera* cam = Camera::main();
    if (!cam || !mask_) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(pointer_.Position()), hit)) return;
    // Only this panel's own surface: another mesh's texture coordinates mean nothing here.
    if (!IsMine(hit.gameObject()) || hit.triangleIndex < 0) return;
    const int px = static_cast<int>(hit.textureCoord.x * static_cast<float>(mask_->width()));
    const int py = static_cast<int>(hit.textureCoord.y * static_cast<float>(mask_->height()));
    const glm::ivec2 at{px, py};
    const glm::ivec2 last = lastPaintPixelPosition;
    const int distance = std::abs(at.x - last.x) + std::abs(at.y - last.y);
    // Movement is measured from the last stamp, not the last frame, so a slow drag adds up until
    // it reaches kStampSpacing.
    if (distance < kStampSpacing) return;
    // A quick swipe within one press is stamped every kStampSpacing texels along its way, so
    // it wipes a band rather than a trail of dots; still one upload a frame.
    const int steps = strokeStamped_ ? distance / kStampSpacing : 1;
    // With 21 texels covered there are 3 steps, at one third, two thirds and the full way; a first
    // stamp has one step and lands on the finger itself.
    for (int s = 1; s <= steps; ++s) {
        glm::vec2 p = glm::vec2(last) + glm::vec2(at - last) * (static_cast<float>(s) / static_cast<float>(steps));
        mask_->Stamp(brush_, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }
    lastPaintPixelPosition = at;
    strokeStamped_ = true;
    mask_->Upload();
    dirtAmount = static_cast<float>(mask_->Total());
}

float SolarPanel::GetDirtAmount() const {
    // Before Start there is no mask, so the public fields answer, with 0 guarding the division.
    if (!mask_) return dirtAmountTotal > 0 ? dirtAmount / dirtAmountTotal : 0;
    return mask_->Share();
}
