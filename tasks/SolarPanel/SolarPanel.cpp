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
    if (std::abs(px - lastPaintPixelPosition.x) + std::abs(py - lastPaintPixelPosition.y) < kStampSpacing) return;
    lastPaintPixelPosition = {px, py};
    mask_->Stamp(brush_, px, py);
    mask_->Upload();
    dirtAmount = static_cast<float>(mask_->Total());
}

float SolarPanel::GetDirtAmount() const {
    if (!mask_) return dirtAmountTotal > 0 ? dirtAmount / dirtAmountTotal : 0;
    return mask_->Share();
}
