#pragma once
#include <string>

#include "engine/Component.h"

// A general timed scene loader: `delay` seconds after its scene starts it loads the scene
// named `sceneName`.
class LoadSceneManager : public Component {
public:
    float delay = 3;
    std::string sceneName = "MainMenu";
    void Start() override;
};
