#pragma once
#include "engine/Component.h"

// The splash scene's timer: after `duration` seconds it loads the game scene (build index 1).
class Splash : public Component {
public:
    float duration = 2;
    void Start() override;
};
