#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/tween/TweenNode.h"

// A vec3 tween through a list of offsets from the start value, evenly spaced in time
// (shakes and punches). The offsets begin and end at zero, so it returns to the start.
class PathTween : public TweenNode {
public:
    PathTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
              std::vector<glm::vec3> offsets, double seconds);

    std::function<glm::vec3()> getter;
    std::function<void(glm::vec3)> setter;
    std::vector<glm::vec3> offsets;
    glm::vec3 base{0};

    void Release() override;

    // Shake offsets: `vibrato` turns per second, each turned up to `randomness` degrees away
    // from the opposite of the previous one; shrinking to nothing when `fadeOut`. Draws from
    // the game's Random, so a seeded run repeats.
    static std::vector<glm::vec3> ShakeOffsets(float seconds, glm::vec3 strength, int vibrato,
                                               float randomness, bool fadeOut);
    // Punch offsets: out along `punch`, back past the start by `elasticity` of it, decaying.
    static std::vector<glm::vec3> PunchOffsets(float seconds, glm::vec3 punch, int vibrato, float elasticity);

protected:
    bool Startup() override;
    void Render(double pos, int loopIndex, bool fire) override;
};
