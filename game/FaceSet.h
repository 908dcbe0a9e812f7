#pragma once
#include <vector>

#include "engine/Ref.h"
#include "game/Expression.h"

class Object;

// Shows exactly one face object: the one whose index is the expression's value.
// A value with no matching face hides them all; the value is still read back.
class FaceSet {
public:
    std::vector<Ref<Object>> expressions;
    Expression Get() const { return expression_; }
    void Set(Expression e);

private:
    Expression expression_ = Expression::Happy;
};
