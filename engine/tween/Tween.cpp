/*
 * Makes tween nodes, hands them to the current manager and forwards calls on a handle to the
 * shared node behind it. Settings are const and return a copy of the handle, yet they change the
 * node, so other copies see the change. Calls that build a sequence meet in AddToSequence, and
 * control calls first pass Controllable, which turns away empty, dead and sequenced tweens.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/Log.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/TweenManager.h"

namespace {
// Id returns a reference, so an empty handle needs a string that outlives the call.
const std::string kNoId;
}

Tween Tween::Adopt(std::shared_ptr<TweenNode> node) {
    TweenManager* m = TweenManager::Current();
    if (!m || !node) {
        Log::WarnOnce("tween-no-engine", "Tween: no running engine; the tween is dropped");
        return Tween();
    }
    // The manager is given the node first, because the next line moves the pointer into the
    // handle.
    m->Add(node);
    return Tween(std::move(node));
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // There is no getter to read a start from, so the next line must supply it. The comparison
    // turns negative and NaN durations into 0.
    auto node = std::make_shared<ValueTween<float>>(nullptr, std::move(onValue), to, duration > 0 ? duration : 0.0);
    node->ChangeStartValue(from);
    return Adopt(std::move(node));
}

Tween Tween::Sequence() { return Adopt(std::make_shared<SequenceNode>()); }

Tween Tween::DelayedCall(float seconds, std::function<void()> callback, bool unscaled, TweenLink owner) {
    // Drives no value: the node just lets the time pass, and its Complete hook runs the callback.
    auto node = std::make_shared<TweenNode>(seconds > 0 ? seconds : 0.0);
    node->ease = Ease::Linear;
    node->SetHook(TweenNode::Hook::Complete, std::move(callback));
    node->unscaled = unscaled;
    node->SetOwner(owner);
    return Adopt(std::move(node));
}

void Tween::WarnStartType() {
    Log::WarnOnce("tween-start-type", "Tween: ChangeStartValue with a value type the tween does not drive is ignored");
}

// --- settings ---

Tween Tween::SetEase(Ease ease) const {
    if (node_) {
        node_->ease = ease;
        // Drops an earlier custom curve, so the latest SetEase call decides.
        node_->SetCustomEase(nullptr);
    }
    return *this;
}
Tween Tween::SetEase(EaseFunction curve) const {
    if (node_) node_->SetCustomEase(std::move(curve));
    return *this;
}
Tween Tween::SetDelay(float seconds) const {
    // Ignored once the tween has started, as a new delay would shift time already played; Elapsed
    // subtracts it.
    if (node_ && !node_->started) node_->delay = seconds > 0 ? seconds : 0.0;
    return *this;
}
Tween Tween::SetLoops(int loops, LoopType type) const {
    if (node_) {
        // Negative counts become -1 and 0 becomes 1, so -5 is endless and 3 stays 3. Other code
        // tests for endless with loops < 0.
        node_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        node_->loopType = type;
    }
    return *this;
}
Tween Tween::SetUpdate(bool unscaledTime) const {
    if (node_) node_->unscaled = unscaledTime;
    return *this;
}
Tween Tween::SetRelative(bool relative) const {
    if (node_ && !node_->started) node_->relative = relative;
    return *this;
}
Tween Tween::SetId(std::string id) const {
    if (node_) node_->SetId(std::move(id));
    return *this;
}
Tween Tween::SetTarget(TweenLink target) const {
    if (node_ && !node_->killed) node_->SetTarget(target);
    return *this;
}
Tween Tween::SetOwner(TweenLink owner) const {
    if (node_ && !node_->killed) node_->SetOwner(owner);
    return *this;
}
Tween Tween::SetAutoKill(bool autoKill) const {
    if (node_) node_->autoKill = autoKill;
    return *this;
}
Tween Tween::OnStart(std::function<void()> fn) const {
    // A killed tween takes no new hook; the function and its captures are dropped when this call
    // returns.
    if (node_ && !node_->killed) node_->SetHook(TweenNode::Hook::Start, std::move(fn));
    return *this;
}
Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (node_ && !node_->killed) node_->SetHook(TweenNode::Hook::Update, std::move(fn));
    return *this;
}
Tween Tween::OnStepComplete(std::function<void()> fn) const {
    if (node_ && !node_->killed) node_->SetHook(TweenNode::Hook::StepComplete, std::move(fn));
    return *this;
}
Tween Tween::OnComplete(std::function<void()> fn) const {
    if (node_ && !node_->killed) node_->SetHook(TweenNode::Hook::Complete, std::move(fn));
    return *this;
}

// --- sequences ---

bool Tween::AddToSequence(int op, const Tween* child, double at, std::function<void()> fn) const {
    // The op arrives as an int because Tween.h does not include SequenceNode.h. The cast relies on
    // IsSequence being true for SequenceNode objects alone.
    auto* seq = node_ && node_->IsSequence() ? static_cast<SequenceNode*>(node_.get()) : nullptr;
    if (!seq) {
        // An empty handle fails silently; a plain tween gets the warning.
        if (node_) Log::WarnOnce("tween-not-seq", "Tween: Append, Join and Insert need a sequence (Tween::Sequence)");
        return false;
    }
    if (seq->killed) return false;
    auto o = static_cast<SequenceNode::Op>(op);
    switch (o) {
    case SequenceNode::Op::Interval:
    // Both pass their length in `at`, and AddInterval raises a negative one to 0.
    case SequenceNode::Op::Prepend: return seq->AddInterval(o, at);
    case SequenceNode::Op::Callback:
    case SequenceNode::Op::InsertCallback: return seq->AddCallback(o, std::move(fn), at);
    // Append, Join and Insert. An empty child handle carries a null node, which CanAdd refuses.
    default: return child && seq->Add(o, child->node_, at);
    }
}

Tween Tween::Append(const Tween& t) const {
    // The result is dropped here and in the calls below: a refused step leaves the sequence as it
    // was and the chain goes on.
    AddToSequence(static_cast<int>(SequenceNode::Op::Append), &t, 0, nullptr);
    return *this;
}
Tween Tween::Join(const Tween& t) const {
    AddToSequence(static_cast<int>(SequenceNode::Op::Join), &t, 0, nullptr);
    return *this;
}
Tween Tween::Insert(float at, const Tween& t) const {
    // A negative time is accepted here and becomes 0 when Prepare lays out the sequence.
    AddToSequence(static_cast<int>(SequenceNode::Op::Insert), &t, at, nullptr);
    return *this;
}
Tween Tween::AppendInterval(float seconds) const {
    AddToSequence(static_cast<int>(SequenceNode::Op::Interval), nullptr, seconds, nullptr);
    return *this;
}
Tween Tween::PrependInterval(float seconds) const {
    AddToSequence(static_cast<int>(SequenceNode::Op::Prepend), nullptr, seconds, nullptr);
    return *this;
}
Tween Tween::AppendCallback(std::function<void()> fn) const {
    AddToSequence(static_cast<int>(SequenceNode::Op::Callback), nullptr, 0, std::move(fn));
    return *this;
}
Tween Tween::InsertCallback(float at, std::function<void()> fn) const {
    AddToSequence(static_cast<int>(SequenceNode::Op::InsertCallback), nullptr, at, std::move(fn));
    return *this;
}

// --- control ---

bool Tween::Controllable(const char* what) const {
    if (!node_ || node_->killed) return false;
    if (node_->nested) {
        // The call's name is part of the key, so Play and Pause on nested tweens warn separately.
        Log::WarnOnce(std::string("tween-nested-") + what,
                      std::string("Tween: ") + what + " on a tween inside a sequence is ignored; control the sequence");
        return false;
    }
    // Dead covers more than the killed flag: a tween whose target or owner is gone is refused too.
    return !node_->Dead();
}

void Tween::Play() const {
    if (Controllable("Play")) node_->playing = true;
}
void Tween::Pause() const {
    if (Controllable("Pause")) node_->playing = false;
}
void Tween::TogglePause() const {
    if (Controllable("TogglePause")) node_->playing = !node_->playing;
}
void Tween::Restart(bool includeDelay) const {
    if (Controllable("Restart")) node_->Restart(includeDelay);
}
void Tween::Rewind() const {
    if (!Controllable("Rewind")) return;
    node_->Restart(true);
    // Set after Restart, so the tween ends up paused whatever Restart does to the flag.
    node_->playing = false;
}
void Tween::Complete(bool withCallbacks) const {
    if (Controllable("Complete")) node_->Complete(withCallbacks);
}
void Tween::Kill(bool complete) const {
    if (!Controllable("Kill")) return;
    // Has to run before the flag is set, while the tween still counts as alive. False keeps a
    // sequence's inner callbacks quiet.
    if (complete) node_->Complete(false);
    node_->killed = true;
}

// --- queries ---

bool Tween::IsActive() const { return node_ && !node_->Dead(); }

bool Tween::IsPlaying() const {
    if (!IsActive() || node_->complete) return false;
    // A child of a sequence plays only while each sequence above it plays, so one paused parent
    // makes the answer false.
    for (const TweenNode* n = node_.get(); n; n = n->parent)
        if (!n->playing) return false;
    return true;
}

bool Tween::IsComplete() const { return node_ && node_->complete; }

float Tween::Elapsed() const {
    if (!node_) return 0;
    // The node's elapsed time includes the delay: with a delay of 0.5, 0.3 gives 0 and 1.2 gives
    // 0.7.
    double e = node_->elapsed - node_->delay;
    return e > 0 ? static_cast<float>(e) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
    if (!node_) return 0;
    // A sequence that has not started has no duration until it is laid out. This does not lock it,
    // so children can still be added and a later call may return more.
    node_->Prepare();
    if (!includeLoops) return static_cast<float>(node_->duration);
    // Tested before the multiplication, where -1 loops would give a negative length. A 2 s tween
    // with 3 loops gives 6.
    if (node_->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(node_->duration * node_->loops);
}

int Tween::CompletedLoops() const { return node_ ? node_->completedLoops : 0; }

// The reference points into the node, so copy the string if the tween may go away first.
const std::string& Tween::Id() const { return node_ ? node_->Id() : kNoId; }
