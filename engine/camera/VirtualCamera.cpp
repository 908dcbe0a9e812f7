#include "engine/camera/VirtualCamera.h"

#include "engine/Object.h"
#include "engine/ComponentRegistry.h"

namespace {
ComponentRegistry<VirtualCamera>& VirtualCameras() {
    static ComponentRegistry<VirtualCamera> registry;
    return registry;
}
// Only order matters, so one counter serves every engine.
uint64_t gNextStamp = 1;
}  // namespace

void VirtualCamera::OnEnable() {
    activationStamp_ = gNextStamp++;
    VirtualCameras().Add(this);
}

void VirtualCamera::OnDisable() { VirtualCameras().Remove(this); }
VirtualCamera::~VirtualCamera() { VirtualCameras().Remove(this); }

void VirtualCamera::MoveToTopOfPrioritySubqueue() { activationStamp_ = gNextStamp++; }

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    VirtualCameras().ForEach([&](VirtualCamera* v) {
        // A camera whose object is being destroyed this frame is already out of the running.
        if (!v->IsActiveAndEnabled()) return;
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->activationStamp_ > best->activationStamp_))
            best = v;
    });
    return best;
}
