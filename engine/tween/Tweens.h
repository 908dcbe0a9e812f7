#pragma once
// The tween engine: animated values, sequences and delayed calls, run by the frame's
// tween stage (after timed routines, before LateUpdate).
//
// Making tweens. Every maker returns a Tween handle (engine/tween/Tween.h):
//   Tween::To(getter, setter, end, seconds)   float, vec2, vec3, vec4/Color, quat
//   Tween::To(target, getter, setter, end, seconds)   the same, tied to a target
//   Tween::Float(from, to, seconds, onValue)   a bare value
//   Tweens::Move / MoveX / MoveY / MoveZ (transform, end, seconds)   world position
//   Tweens::LocalMove / LocalMoveX / LocalMoveY / LocalMoveZ          local position
//   Tweens::Rotate(transform, eulerDegrees, seconds)   world rotation, the short way
//   Tweens::RotateQuaternion, LocalRotate, LocalRotateQuaternion
//   Tweens::Scale(transform, uniform or vec3, seconds)   local scale
//   Tweens::ShakePosition(transform, seconds, strength, vibrato, randomness, fadeOut)
//   Tweens::PunchScale(transform, punch, seconds, vibrato, elasticity)
//   Tweens::Sequence()   then .Append .Join .Insert .AppendInterval .AppendCallback ...
//   Tweens::DelayedCall(seconds, fn, unscaled = false, owner = {})
// UI tweens (fill amount, colour, fade) live in the UI module on top of Tween::To.
//
// Settings chain on the handle: SetEase (default OutQuad), SetDelay, SetLoops(n or -1,
// Restart or Yoyo), SetUpdate(unscaled), SetRelative, SetId, SetTarget, SetOwner,
// SetAutoKill, OnStart, OnUpdate, OnStepComplete, OnComplete. Control: Play, Pause,
// Restart, Rewind, Complete, Kill(complete); queries IsActive, IsPlaying, IsComplete.
//
// Timing. A tween made during a frame takes its first step in the next frame and reads
// its start value then (after its delay), so "after 0.6 s" means the frame whose time is
// 0.6 s later. Each step hands the time left over by a finished loop or sequence child on
// to the next one, so results do not depend on the frame rate. Scaled tweens follow
// Time::timeScale (0 stops them); SetUpdate(true) runs in unscaled time. To apply a value
// at once (a "fade of duration 0"), call Complete() on the new tween.
//
// Ownership. A transform tween is tied to the transform's object; a tween or delayed call
// may also be tied to an owner. When either is destroyed, or its destruction is requested,
// the tween dies at once without callbacks: a destroyed level never gets a late call.
// Sequences and delayed calls that call back into a component should name it as owner.
// Handles stay safe after the tween ends; killing an ended tween does nothing.
//
// Names. SetId("LoadInterstitial") names a tween; Tweens::Kill(owner, "LoadInterstitial")
// cancels every pending one of that name on that owner, Tweens::Kill(id) everywhere.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenLink.h"

class Transform;

namespace Tweens {

Tween Move(Transform& transform, const glm::vec3& end, float seconds);
Tween MoveX(Transform& transform, float end, float seconds);
Tween MoveY(Transform& transform, float end, float seconds);
Tween MoveZ(Transform& transform, float end, float seconds);
Tween LocalMove(Transform& transform, const glm::vec3& end, float seconds);
Tween LocalMoveX(Transform& transform, float end, float seconds);
Tween LocalMoveY(Transform& transform, float end, float seconds);
Tween LocalMoveZ(Transform& transform, float end, float seconds);
// World rotation to the Euler angles (degrees, the engine's convention), the short way.
Tween Rotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds);
Tween RotateQuaternion(Transform& transform, const glm::quat& end, float seconds);
Tween LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds);
Tween LocalRotateQuaternion(Transform& transform, const glm::quat& end, float seconds);
Tween Scale(Transform& transform, float uniformEnd, float seconds);
Tween Scale(Transform& transform, const glm::vec3& end, float seconds);
// Shakes the local position around where it was and comes back to it. `vibrato` is the
// number of turns per second, `randomness` (0 to 180 degrees) how far each turn strays
// from the opposite of the last. Draws from Random, so a seeded run repeats.
Tween ShakePosition(Transform& transform, float seconds, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float seconds, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
// Kicks the local scale by `punch` and springs back; elasticity 0 to 1.
Tween PunchScale(Transform& transform, const glm::vec3& punch, float seconds, int vibrato = 10,
                 float elasticity = 1);

inline Tween Sequence() { return Tween::Sequence(); }
inline Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false, TweenLink owner = {}) {
    return Tween::DelayedCall(seconds, std::move(fn), unscaled, owner);
}
template <class P>
Tween DelayedCall(float, std::function<void()>, P*, TweenLink = {}) = delete;   // pointer where `unscaled` goes

// --- many tweens at once (root tweens: those inside sequences follow their sequence) ---
// Each returns how many tweens it touched. `target` matches a tween's target or owner.
int Kill(TweenLink target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int Kill(TweenLink target, std::string_view id, bool complete = false);
// Without this, Kill(owner, "name") would take the literal for `complete` (pointer to bool).
inline int Kill(TweenLink target, const char* id, bool complete = false) {
    return Kill(target, std::string_view(id ? id : ""), complete);
}
int KillAll(bool complete = false);
int Pause(TweenLink target);
int Pause(std::string_view id);
int Play(TweenLink target);
int Play(std::string_view id);
int Restart(TweenLink target);
int Restart(std::string_view id);
int Complete(TweenLink target);
int Complete(std::string_view id);
// Whether a live tween has this target or owner (and, when asked, is also playing).
bool IsTweening(TweenLink target, bool playingOnly = false);
bool IsTweening(TweenLink target, const char*) = delete;   // no lookup by name here
// Live root tweens of the current engine.
int ActiveCount();

}  // namespace Tweens
