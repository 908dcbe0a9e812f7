#pragma once
#include <cstdint>

#include "engine/Component.h"

// A shot for the camera rig: the pose is this object's world position and rotation, the
// lens is `fieldOfView`. The brain shows the live virtual camera (active, enabled) with the
// highest Priority; among equals the one enabled most recently.
class VirtualCamera : public Component {
public:
    int Priority = 10;
    float fieldOfView = 60.0f;   // lens, vertical degrees

    // Wins ties with every other live camera of its priority, as if just enabled.
    void MoveToTopOfPrioritySubqueue();
    uint64_t activationStamp() const { return activationStamp_; }

    // The live virtual camera the rig should show now, or null.
    static VirtualCamera* Highest();

    void OnEnable() override;
    void OnDisable() override;
    ~VirtualCamera() override;

private:
    uint64_t activationStamp_ = 0;
};
