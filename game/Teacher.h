#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/FaceSet.h"

class Animator;
class Object;

// On each teacher avatar: the body animator ("Happy", "Sad" triggers; "Forward",
// "Backward" booleans) and the face objects in Expression order.
class Teacher : public Component {
public:
    Ref<Animator> animator;
    std::vector<Ref<Object>>& expressions() { return faces_.expressions; }
    Expression GetExpression() const { return faces_.Get(); }
    void SetExpression(Expression e) { faces_.Set(e); }

private:
    FaceSet faces_;
};
