#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/SceneDrawables.h"

enum class ParticleShape {
    Cone,         // from a disc of `radius` in the local x-y plane, within `angle` of +z
    Sphere,       // from inside a ball of `radius`, outwards
    Hemisphere,   // as Sphere, the +z half only
    Box,          // from inside `boxSize`, along +z
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A particle effect (smileys, question marks, shavings, spray, sparkles). Emits over
// time and in bursts for `duration` seconds, once or looping; each particle flies from
// the emitter shape at its start speed, falls with gravity, slows with drag, and scales
// and tints towards its end values over its lifetime. Simulated in Update with the game's
// random generator. The renderer draws `particles()` as camera-facing sprites with
// `texture` (a soft dot when null); BuildBillboards makes the quads.
//
//   auto* fx = obj->AddComponent<ParticleSystem>();
//   fx->OneBurst(12);
//   fx->startSpeed = {1.5f, 3};
//   fx->gravity = 0.5f;
//   fx->endColor = {1, 1, 1, 0};   // fade out
//   fx->Play();
class ParticleSystem : public Component {
public:
    struct Range {
        float min = 0, max = 0;
        Range() = default;
        Range(float v) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
        float Pick() const;   // uniform in [min, max]
    };
    struct Burst {
        float time = 0;   // seconds into each cycle
        int count = 1;
    };
    struct Particle {
        glm::vec3 position{0};   // world space, or local when !worldSpace
        glm::vec3 velocity{0};
        float size = 0.1f;       // current full width, world units
        Color color = Colors::White;
        float rotation = 0;      // degrees about the view axis
        float angularVelocity = 0;
        float age = 0;
        float lifetime = 1;
        float startSize = 0.1f;
        Color startColor = Colors::White;
    };

    // Main
    float duration = 1;          // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = false;    // plays whenever the component is enabled
    Range startLifetime{1};
    Range startSpeed{1};
    Range startSize{0.1f};
    Range startRotation{0};
    Range angularVelocity{0};    // degrees per second
    Color startColor = Colors::White;
    Color startColorMax = Colors::White;   // each particle picks between the two
    bool randomColorBetween = false;
    float gravity = 0;           // multiples of 9.81 m/s² downwards
    float drag = 0;              // share of speed lost per second
    bool worldSpace = true;      // particles stay where emitted when the emitter moves
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    // Emission
    float rateOverTime = 10;     // particles per second while emitting
    std::vector<Burst> bursts;

    // Shape
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25;            // cone half-angle, degrees
    float radius = 0.1f;
    glm::vec3 boxSize{1, 1, 1};

    // Over lifetime: multipliers reached at the end of a particle's life.
    float endSize = 1;
    Color endColor = Colors::White;

    // Look
    std::shared_ptr<Texture2D> texture;
    bool additive = false;

    // No rate, one burst of `count` at the start, no loop: the usual one-off effect.
    void OneBurst(int count);

    // Starts emitting (and resumes when paused); a system already emitting goes on.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);   // extra particles now, playing or not

    // Playing: from Play until Stop, or until a one-off cycle has ended and its last
    // particle died. Emitting: playing and still inside an emission cycle.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }   // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by `dt` seconds (Update does this every frame).
    void Simulate(float dt);
    // Camera-facing quads of every particle in world space, with texture coordinates
    // and vertex colours, front faces towards the camera.
    void BuildBillboards(const glm::vec3& cameraRight, const glm::vec3& cameraUp, Mesh& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class Fn>
    void ForTree(bool withChildren, Fn&& fn);
    void Spawn();
    void Restart();

    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    SceneDrawable drawable_{this, SceneDrawables::Kind::Particles};
};
