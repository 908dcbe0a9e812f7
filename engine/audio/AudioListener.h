#pragma once
#include <cstdint>

#include "engine/Component.h"

// The ears of the scene: its volume scales everything the backend plays. Optional; with
// none, the master volume stays where it was.
class AudioListener : public Component {
public:
    float volume = 1;   // 0..1

    void OnEnable() override;
    void Update() override;

private:
    float pushed_ = -1;
    uint64_t generation_ = 0;
};
