#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

// A timeline of tweens, intervals and callbacks. Children are laid out when the sequence
// first plays, so a child's settings may change until then. One step may cross several
// children: each finished child hands its leftover time to the next, so the sequence
// does not depend on the frame rate. Going backwards (yoyo) renders values only.
class SequenceNode : public TweenNode {
public:
    SequenceNode() { ease = Ease::Linear; }

    enum class Op { Append, Join, Insert, Interval, Prepend, Callback, InsertCallback };
    // False (with a warning) when the child cannot join: already playing, in a sequence,
    // killed, this sequence itself or one of its parents, or this sequence has started.
    bool Add(Op op, std::shared_ptr<TweenNode> child, double at = 0);
    bool AddCallback(Op op, std::function<void()> callback, double at = 0);
    bool AddInterval(Op op, double seconds);

    void Prepare() override;
    bool IsSequence() const override { return true; }
    void Release() override;

protected:
    bool Startup() override;
    void Render(double pos, int loopIndex, bool fire) override;
    void BeginLoop(int loopIndex) override;

private:
    struct Step {
        Op op;
        std::shared_ptr<TweenNode> node;   // null for intervals
        double at;
    };
    struct Child {
        std::shared_ptr<TweenNode> node;
        double start;
        double span;
        bool done;   // finished in the current forward pass
    };
    bool CanAdd(const std::shared_ptr<TweenNode>& child) const;
    void ForwardTo(double to, bool fire);
    void BackwardTo(double to);
    void ResetChildren();

    std::vector<Step> steps_;
    std::vector<Child> children_;
    double timeline_ = 0;
    bool locked_ = false;
};
