/*
 * Records children as steps, lays them out on one timeline and drives each to its own local time.
 * Adding only stores a step; Prepare turns the steps into children sorted by start, and Startup
 * locks that layout. Render maps progress to a timeline position and compares it with timeline_,
 * the last one, to choose a forward or a backward pass. The done flags let forward passes skip
 * finished children until a backward pass or a new loop clears them.
 */
#include "engine/tween/SequenceNode.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

bool SequenceNode::CanAdd(const std::shared_ptr<TweenNode>& child) const {
    if (locked_ || started) {
        Log::WarnOnce("tween-seq-locked", "Tween sequence: children must be added before the sequence plays");
        return false;
    }
    if (!child) return false;
    if (child->killed || child->nested || child->started || child->elapsed > 0) {
        Log::WarnOnce("tween-seq-child", "Tween sequence: a tween can join one sequence, before it plays");
        return false;
    }
    // Walks up from this sequence through its parents; adding one of them would make a loop of
    // owners that update each other without end.
    for (const TweenNode* p = this; p; p = p->parent)
        if (p == child.get()) {
            Log::WarnOnce("tween-seq-cycle", "Tween sequence: a sequence cannot contain itself");
            return false;
        }
    return true;
}

bool SequenceNode::Add(Op op, std::shared_ptr<TweenNode> child, double at) {
    if (!CanAdd(child)) return false;
    child->nested = true;
    // A raw pointer back to the owner, which Release clears because handles can keep a child alive
    // longer than its sequence.
    child->parent = this;
    steps_.push_back({op, std::move(child), at});
    return true;
}

bool SequenceNode::AddCallback(Op op, std::function<void()> callback, double at) {
    // A callback is a zero-length tween whose Complete hook does the work, so it is placed and
    // played like other children.
    auto node = std::make_shared<TweenNode>(0.0);
    node->ease = Ease::Linear;
    node->SetHook(Hook::Complete, std::move(callback));
    return Add(op, std::move(node), at);
}

bool SequenceNode::AddInterval(Op op, double seconds) {
    if (locked_ || started) {
        Log::WarnOnce("tween-seq-locked", "Tween sequence: children must be added before the sequence plays");
        return false;
    }
    // For intervals `at` holds a length, not a position.
    steps_.push_back({op, nullptr, std::max(0.0, seconds)});
    return true;
}

// Can run many times before the lock, as Tween::Duration calls it early, so it rebuilds from
// steps_ each time. `end` is the latest finish so far and `last` is where Join places its child.
// Appending 2 s, an interval of 1 s and another 1 s tween gives starts 0 and 3 and a duration of
// 4.
void SequenceNode::Prepare() {
    if (locked_) return;
    children_.clear();
    double end = 0, last = 0;
    auto place = [&](const std::shared_ptr<TweenNode>& n, double start) {
        if (n->loops < 0) {
            Log::WarnOnce("tween-seq-endless", "Tween sequence: an endless child plays once inside a sequence");
            n->loops = 1;
        }
        double span = n->Span();
        children_.push_back({n, start, span, false});
        last = start;
        end = std::max(end, start + span);
    };
    for (const Step& s : steps_) {
        switch (s.op) {
        case Op::Append:
        case Op::Callback: place(s.node, end); break;
        case Op::Join: place(s.node, last); break;
        case Op::Insert:
        case Op::InsertCallback: place(s.node, std::max(0.0, s.at)); break;
        case Op::Interval:
            // A Join after an interval therefore starts where the interval begins, not where it
            // ends.
            last = end;
            end += s.at;
            break;
        case Op::Prepend:
            // Shifts what has been placed so far; an Insert added later still counts from the new
            // zero.
            for (Child& c : children_) c.start += s.at;
            end += s.at;
            last += s.at;
            break;
        }
    }
    // Stable, so children with equal starts keep the order they were added in.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Child& a, const Child& b) { return a.start < b.start; });
    duration = end;
}

bool SequenceNode::Startup() {
    // Must come before the lock, since Prepare returns at once when locked.
    Prepare();
    locked_ = true;
    return true;
}

void SequenceNode::Render(double pos, int loopIndex, bool fire) {
    double to = duration * static_cast<double>(Progress(pos, loopIndex));
    // An equal position counts as forward, so a callback at time 0 is reached by a step that does
    // not move.
    if (to >= timeline_) ForwardTo(to, fire);
    else BackwardTo(to);
    timeline_ = to;
}

void SequenceNode::ForwardTo(double to, bool fire) {
    for (Child& c : children_) {
        if (c.done) continue;
        if (to < c.start - kTimeEpsilon) break;   // sorted by start: the rest lie later
        // Each child gets just the time it lacks. Stepping from 0.9 to 1.3 with one child ending
        // at 1 and the next starting there advances them by 0.1 and 0.3.
        double local = std::clamp(to - c.start, 0.0, c.span);
        if (fire) c.node->Advance(local - c.node->elapsed);
        else c.node->SetTime(local);
        if (local >= c.span - kTimeEpsilon) c.done = true;
        // A child's callback may have killed this sequence, so later children must not play.
        if (Dead()) return;
    }
}

void SequenceNode::BackwardTo(double to) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Child& c = *it;
        // The position is back before this child's end, so a later forward pass has to play it
        // again.
        if (c.start + c.span > to - kTimeEpsilon) c.done = false;
        // A child that has not started has changed nothing, so there is nothing to take back.
        if (!c.node->started) continue;
        c.node->SetTime(std::clamp(to - c.start, 0.0, c.span));
    }
}

void SequenceNode::ResetChildren() {
    // Last first, so that of two children driving one value the earlier one's start wins.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        it->done = false;
        TweenNode& n = *it->node;
        // Puts the start value back before the counters are cleared; `started` itself stays set.
        if (n.started) n.SetTime(0);
        n.elapsed = 0;
        n.delayDone = false;
        n.completedLoops = 0;
        n.complete = false;
    }
    timeline_ = 0;
}

void SequenceNode::BeginLoop(int loopIndex) {
    // A yoyo's odd loops run back from the end; every other loop starts afresh.
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) return;
    ResetChildren();
}

void SequenceNode::Release() {
    // Goes through steps_ because children_ is empty until Prepare has run.
    for (Step& s : steps_)
        if (s.node) {
            s.node->parent = nullptr;
            s.node->Release();
        }
    steps_.clear();
    children_.clear();
    TweenNode::Release();
}
