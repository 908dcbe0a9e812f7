/*
 * Makes tweens for a transform's position, rotation and scale, and controls running tweens in
 * bulk. Each factory wraps a getter, a setter and an end value or a list of offsets, and links the
 * tween to the transform's object; without an object it returns an empty Tween. The bulk functions
 * build a predicate by target or id, gather the matching root tweens from the current engine's
 * manager and then act on them through handles. Tweens inside a sequence are not matched on their
 * own. With no current manager nothing happens and the result is 0 or false.
 */
#include "engine/tween/Tweens.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenManager.h"

namespace {

// Transform tweens capture the transform by pointer; the object link guarantees it lives
// whenever the getter or setter runs.
bool HasObject(Transform& t) {
    // A link made from a null object is unset and counts as alive for good, so the captured
    // transform pointer would have nothing to guard it.
    if (t.gameObject()) return true;
    Log::WarnOnce("tween-no-object", "Tweens: a transform without an object cannot be tweened");
    return false;
}

template <class T, class Get, class Set>
Tween Make(Transform& t, Get get, Set set, const T& end, float seconds) {
    if (!HasObject(t)) return Tween();
    Transform* tr = &t;
    // The object link stops the tween once the object is gone or being destroyed, and also lets
    // Kill, Pause and the others find it by object.
    return Tween::To<T>([tr, get] { return get(*tr); }, [tr, set](T v) { set(*tr, v); }, end, seconds)
        .SetTarget(TweenLink(t));
}

// Reads the whole position at each step and replaces one component: at (1, 2, 3), a MoveY step to
// 5 writes (1, 5, 3). Tweens on different axes can therefore run at the same time.
template <int Axis>
Tween MoveAxis(Transform& t, float end, float seconds) {
    return Make<float>(
        t, [](Transform& x) { return x.Position()[Axis]; },
        [](Transform& x, float v) {
            glm::vec3 p = x.Position();
            p[Axis] = v;
            x.SetPosition(p);
        },
        end, seconds);
}

// localPosition is a plain field, so one component can be written without reading the rest.
template <int Axis>
Tween LocalMoveAxis(Transform& t, float end, float seconds) {
    return Make<float>(
        t, [](Transform& x) { return x.localPosition[Axis]; },
        [](Transform& x, float v) { x.localPosition[Axis] = v; }, end, seconds);
}

// Shared by the shake and punch tweens; `scale` chooses whether localScale or localPosition is
// read and written.
Tween Path(Transform& t, std::vector<glm::vec3> offsets, float seconds, bool scale) {
    if (!HasObject(t)) return Tween();
    Transform* tr = &t;
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
    if (scale) {
        get = [tr] { return tr->localScale; };
        set = [tr](glm::vec3 v) { tr->localScale = v; };
    } else {
        get = [tr] { return tr->localPosition; };
        set = [tr](glm::vec3 v) { tr->localPosition = v; };
    }
    // Zero, negative or NaN seconds all become a duration of 0, since the comparison fails for
    // each.
    auto node = std::make_shared<PathTween>(std::move(get), std::move(set), std::move(offsets),
                                            seconds > 0 ? seconds : 0.0);
    return Tween::Adopt(std::move(node)).SetTarget(TweenLink(t));
}

// Returns how many tweens were acted on, not how many changed: pausing a tween that is already
// paused still counts.
template <class Match, class Act>
int ForMatching(Match match, Act act) {
    TweenManager* m = TweenManager::Current();
    if (!m) return 0;
    // Gather first: an action may fire callbacks that make or kill tweens.
    std::vector<std::shared_ptr<TweenNode>> hits;
    m->ForEach([&](const std::shared_ptr<TweenNode>& n) {
        if (match(*n)) hits.push_back(n);
    });
    int count = 0;
    for (auto& n : hits) {
        // An earlier action's callback may have killed this one. The shared pointer keeps the node
        // valid to look at, but it is skipped and not counted.
        if (n->killed) continue;
        act(Tween(n));
        ++count;
    }
    return count;
}

// A tween matches through its target or its owner, so a TweenAnimation of a transform kind is
// found both by its object and by the component. An unset or dead link gives a null pointer, which
// matches nothing rather than the tweens without links.
auto ByTarget(const TweenLink& target) {
    const Lifetime* p = target.Get();
    return [p](const TweenNode& n) { return p && (n.Target().Is(p) || n.Owner().Is(p)); };
}
// Holds a view, not a copy, so the predicate must not outlive the caller's string. ForMatching
// finishes matching before it runs an action, so an action cannot disturb the comparison. An empty
// id matches nothing.
auto ById(std::string_view id) {
    return [id](const TweenNode& n) { return !id.empty() && n.Id() == id; };
}

}  // namespace

namespace Tweens {

Tween Move(Transform& t, const glm::vec3& end, float seconds) {
    return Make<glm::vec3>(
        t, [](Transform& x) { return x.Position(); }, [](Transform& x, glm::vec3 v) { x.SetPosition(v); }, end,
        seconds);
}
// The template argument is the vector index: 0 for x, 1 for y, 2 for z.
Tween MoveX(Transform& t, float end, float seconds) { return MoveAxis<0>(t, end, seconds); }
Tween MoveY(Transform& t, float end, float seconds) { return MoveAxis<1>(t, end, seconds); }
Tween MoveZ(Transform& t, float end, float seconds) { return MoveAxis<2>(t, end, seconds); }

Tween LocalMove(Transform& t, const glm::vec3& end, float seconds) {
    return Make<glm::vec3>(
        t, [](Transform& x) { return x.localPosition; }, [](Transform& x, glm::vec3 v) { x.localPosition = v; },
        end, seconds);
}
Tween LocalMoveX(Transform& t, float end, float seconds) { return LocalMoveAxis<0>(t, end, seconds); }
Tween LocalMoveY(Transform& t, float end, float seconds) { return LocalMoveAxis<1>(t, end, seconds); }
Tween LocalMoveZ(Transform& t, float end, float seconds) { return LocalMoveAxis<2>(t, end, seconds); }

// The angles become one orientation before tweening, so full turns are lost: 370 and 10 degrees
// ask for the same end.
Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float seconds) {
    return RotateQuaternion(t, Transform::Euler(eulerDegrees), seconds);
}
// The end is normalised because slerp expects unit quaternions; a caller may pass one of another
// length.
Tween RotateQuaternion(Transform& t, const glm::quat& end, float seconds) {
    return Make<glm::quat>(
        t, [](Transform& x) { return x.Rotation(); }, [](Transform& x, glm::quat v) { x.SetRotation(v); },
        glm::normalize(end), seconds);
}
Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float seconds) {
    return LocalRotateQuaternion(t, Transform::Euler(eulerDegrees), seconds);
}
Tween LocalRotateQuaternion(Transform& t, const glm::quat& end, float seconds) {
    return Make<glm::quat>(
        t, [](Transform& x) { return x.localRotation; },
        [](Transform& x, glm::quat v) { x.localRotation = v; }, glm::normalize(end), seconds);   // slerp keeps unit length
}

// A uniform end of 2 becomes (2, 2, 2).
Tween Scale(Transform& t, float uniformEnd, float seconds) { return Scale(t, glm::vec3(uniformEnd), seconds); }
Tween Scale(Transform& t, const glm::vec3& end, float seconds) {
    return Make<glm::vec3>(
        t, [](Transform& x) { return x.localScale; }, [](Transform& x, glm::vec3 v) { x.localScale = v; }, end,
        seconds);
}

Tween ShakePosition(Transform& t, float seconds, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(t, seconds, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform& t, float seconds, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    // Path makes the same check, but its arguments are evaluated first; testing here avoids
    // computing offsets that would be thrown away.
    if (!HasObject(t)) return Tween();
    return Path(t, PathTween::ShakeOffsets(seconds, strength, vibrato, randomness, fadeOut), seconds, false);
}

Tween PunchScale(Transform& t, const glm::vec3& punch, float seconds, int vibrato, float elasticity) {
    if (!HasObject(t)) return Tween();
    // The final true selects localScale in Path, where the shakes pass false for localPosition.
    return Path(t, PathTween::PunchOffsets(seconds, punch, vibrato, elasticity), seconds, true);
}

// `complete` is handed to each handle's Kill.
int Kill(TweenLink target, bool complete) {
    return ForMatching(ByTarget(target), [&](const Tween& h) { h.Kill(complete); });
}
int Kill(std::string_view id, bool complete) {
    return ForMatching(ById(id), [&](const Tween& h) { h.Kill(complete); });
}
// Both conditions must hold, so an empty id yields 0 here and does not mean any id.
int Kill(TweenLink target, std::string_view id, bool complete) {
    auto t = ByTarget(target);
    auto i = ById(id);
    return ForMatching([&](const TweenNode& n) { return t(n) && i(n); }, [&](const Tween& h) { h.Kill(complete); });
}
// Reaches paused tweens and those still queued for their first frame, since ForEach walks both of
// the manager's lists.
int KillAll(bool complete) {
    return ForMatching([](const TweenNode&) { return true; }, [&](const Tween& h) { h.Kill(complete); });
}
int Pause(TweenLink target) { return ForMatching(ByTarget(target), [](const Tween& h) { h.Pause(); }); }
int Pause(std::string_view id) { return ForMatching(ById(id), [](const Tween& h) { h.Pause(); }); }
int Play(TweenLink target) { return ForMatching(ByTarget(target), [](const Tween& h) { h.Play(); }); }
int Play(std::string_view id) { return ForMatching(ById(id), [](const Tween& h) { h.Play(); }); }
int Restart(TweenLink target) { return ForMatching(ByTarget(target), [](const Tween& h) { h.Restart(); }); }
int Restart(std::string_view id) { return ForMatching(ById(id), [](const Tween& h) { h.Restart(); }); }
int Complete(TweenLink target) { return ForMatching(ByTarget(target), [](const Tween& h) { h.Complete(); }); }
int Complete(std::string_view id) { return ForMatching(ById(id), [](const Tween& h) { h.Complete(); }); }

bool IsTweening(TweenLink target, bool playingOnly) {
    TweenManager* m = TweenManager::Current();
    if (!m) return false;
    auto match = ByTarget(target);
    bool found = false;
    m->ForEach([&](const std::shared_ptr<TweenNode>& n) {
        // ForEach filters out killed and nested tweens only, so Dead is needed for one whose
        // target went away since the last update. With playingOnly, a tween waiting out its delay
        // still counts, while a paused or finished one does not.
        if (!found && match(*n) && !n->Dead() && (!playingOnly || (n->playing && !n->complete))) found = true;
    });
    return found;
}

int ActiveCount() {
    TweenManager* m = TweenManager::Current();
    // Includes paused tweens and finished ones kept by SetAutoKill(false), such as those of a
    // TweenAnimation.
    return m ? static_cast<int>(m->ActiveCount()) : 0;
}

}  // namespace Tweens
