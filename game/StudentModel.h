#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/FaceSet.h"

class Animator;
class Object;

// On every student look of the driver's pool: the body animator (tasks swap in their own
// controller), the paper and pen held in the hand, and the face objects in Expression order.
class StudentModel : public Component {
public:
    Ref<Animator> animator;
    Ref<Object> paperInHand;
    Ref<Object> pen;
    std::vector<Ref<Object>>& expressions() { return faces_.expressions; }
    Expression GetExpression() const { return faces_.Get(); }
    void SetExpression(Expression e) { faces_.Set(e); }

private:
    FaceSet faces_;
};
