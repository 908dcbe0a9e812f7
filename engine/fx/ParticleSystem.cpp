/*
 * Emits, moves and draws simple particles. Update feeds frame time to Simulate, which ages and
 * moves the living ones, then emits new ones through Emit and Spawn from the steady rate and the
 * bursts. Play, Stop, Pause and Clear only change flags and lists, for this system or its whole
 * tree. BuildBillboards then turns the current particles into camera-facing quads without changing
 * them.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;

// A direction within `halfAngle` degrees of +z, uniform over the cap.
glm::vec3 InCone(float halfAngleDeg) {
    float cosMax = std::cos(glm::radians(std::clamp(halfAngleDeg, 0.0f, 180.0f)));
    // Area on a sphere is proportional to the change in cosine, so an even pick of the cosine
    // spreads directions evenly. Picking the angle itself would crowd them round the axis.
    float c = 1 - Random::Value() * (1 - cosMax);
    float s = std::sqrt(std::max(0.0f, 1 - c * c));
    float phi = 2 * kPi * Random::Value();
    return {s * std::cos(phi), s * std::sin(phi), c};
}
}  // namespace

// An empty or reversed range gives min without drawing a random number.
float ParticleSystem::Range::Pick() const { return max > min ? Random::Range(min, max) : min; }

void ParticleSystem::OneBurst(int count) {
    looping = false;
    rateOverTime = 0;
    // One burst at the start of the cycle is all that is left; this does not start the system,
    // Play does.
    bursts = {{0, count}};
}

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
    // A system without an object has no tree to search, so it acts on itself alone.
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Restart() {
    playing_ = true;
    emitting_ = true;
    paused_ = false;
    // Only the clock and emission state start over; particles still alive from an earlier run
    // stay.
    time_ = 0;
    emitCarry_ = 0;
    burstFired_.assign(bursts.size(), false);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.paused_) {
            ps.paused_ = false;
            // A paused run goes on from where it was, with the same clock and fired bursts, and is
            // not restarted.
            if (ps.playing_) return;
        }
        if (!ps.isEmitting()) ps.Restart();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& ps) {
        ps.playing_ = false;
        // Without the clear, living particles still age and move in Simulate until their lifetime
        // ends.
        ps.emitting_ = false;
        ps.paused_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) { ps.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // A full system drops new particles and keeps the old; a negative limit counts as zero.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    glm::vec3 pos(0), dir(0, 0, 1);
    switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc, as area grows with the square
            // of the radius.
            float r = radius * std::sqrt(Random::Value());
            float phi = 2 * kPi * Random::Value();
            pos = {r * std::cos(phi), r * std::sin(phi), 0};
            dir = InCone(angle);
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            // A cap of 180 degrees is the whole sphere, and 90 is the half facing +z.
            dir = InCone(shape == ParticleShape::Sphere ? 180.0f : 90.0f);
            // The cube root does the same for volume; without it points would crowd the centre.
            pos = dir * (radius * std::cbrt(Random::Value()));
            break;
        }
        case ParticleShape::Box:
            pos = {Random::Range(-0.5f, 0.5f) * boxSize.x, Random::Range(-0.5f, 0.5f) * boxSize.y,
                   Random::Range(-0.5f, 0.5f) * boxSize.z};
            break;
    }
    Particle p;
    float speed = startSpeed.Pick();
    if (worldSpace && gameObject()) {
        // The emitter's transform is applied once, at birth, so particles already out stay behind
        // when the object moves.
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // Above zero because Simulate divides age by lifetime.
    p.lifetime = std::max(1e-4f, startLifetime.Pick());
    p.startSize = p.size = startSize.Pick();
    p.startColor = randomColorBetween ? glm::mix(startColor, startColorMax, Random::Value()) : startColor;
    p.color = p.startColor;
    p.rotation = startRotation.Pick();
    p.angularVelocity = angularVelocity.Pick();
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt < 0) return;
    // Age and move what is alive; the newly emitted start fresh at the emitter.
    glm::vec3 fall(0, -kGravity * gravity, 0);
    // Local particles turn with the object, so world down is turned into its space to keep them
    // falling straight down.
    if (!worldSpace && gameObject()) fall = glm::inverse(transform().Rotation()) * fall;
    // Never negative: drag 5 over a 0.3 s step would give -0.5 and throw particles backwards, so
    // they stop instead.
    float keep = std::max(0.0f, 1 - drag * dt);
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime - kTimeEpsilon) continue;   // 60 steps of 1/60 s make one second
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        float life = p.age / p.lifetime;
        // endSize and endColor multiply the starting values: an endSize of 0.5 halves a particle
        // by the end of its life.
        p.size = p.startSize * glm::mix(1.0f, endSize, life);
        p.color = p.startColor * glm::mix(Colors::White, endColor, life);
        // Survivors move down over the dead ones in order, and w never passes i, so nothing unread
        // is overwritten.
        particles_[w++] = p;
    }
    particles_.resize(w);

    if (playing_ && emitting_) {
        float cycle = std::max(duration, 1e-3f);
        // The flags must match the burst list, which may have changed size since the start.
        if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), false);
        time_ += dt;
        emitCarry_ += std::max(0.0f, rateOverTime) * dt;
        int n = static_cast<int>(emitCarry_);
        // The fraction waits for the next step: a rate of 50 at 1/60 s adds 0.83, so the first
        // step emits none and the second one.
        emitCarry_ -= n;
        Emit(n);
        // At most a few cycles per step, so one long frame cannot flood the system.
        for (int guard = 0; guard < 4; ++guard) {
            // Stopping at the cycle's end fires the bursts left in this cycle before the clock
            // wraps.
            float upTo = std::min(time_, cycle);
            for (size_t b = 0; b < bursts.size(); ++b)
                if (!burstFired_[b] && bursts[b].time <= upTo + 1e-6f) {
                    burstFired_[b] = true;
                    Emit(bursts[b].count);
                }
            if (time_ < cycle) break;
            if (!looping) {
                emitting_ = false;
                time_ = cycle;
                break;
            }
            // Keeps the overshoot: 1.1 s in a 1 s cycle goes on at 0.1 s, and the next pass fires
            // bursts due by then.
            time_ -= cycle;
            burstFired_.assign(bursts.size(), false);
        }
    }
    // A one-off effect has finished once its cycle is over and its last particle gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::BuildBillboards(const glm::vec3& cameraRight, const glm::vec3& cameraUp, Mesh& out) const {
    out.Clear();
    glm::mat4 toWorld = !worldSpace && gameObject() ? transform().LocalToWorld() : glm::mat4(1);
    // This order of the cross product points the normal back at the viewer in left-handed space.
    glm::vec3 normal = glm::normalize(glm::cross(cameraUp, cameraRight));
    for (const Particle& p : particles_) {
        glm::vec3 c = glm::vec3(toWorld * glm::vec4(p.position, 1));
        float a = glm::radians(p.rotation), h = p.size * 0.5f;
        // Turns the quad's axes about the view direction; half the size each way makes its side
        // p.size.
        glm::vec3 r = (std::cos(a) * cameraRight + std::sin(a) * cameraUp) * h;
        glm::vec3 u = (-std::sin(a) * cameraRight + std::cos(a) * cameraUp) * h;
        // Indices count from this quad's first vertex: the third particle starts at 8 and uses 8
        // to 11.
        uint32_t base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), {c - r - u, c + r - u, c - r + u, c + r + u});
        out.uv.insert(out.uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        for (int k = 0; k < 4; ++k) {
            out.normals.push_back(normal);
            out.colors.push_back(p.color);
        }
        // Both triangles run clockwise as the camera sees them.
        out.indices.insert(out.indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
    out.MarkChanged();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Clearing here means that enabling again starts with no leftover particles.
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }
