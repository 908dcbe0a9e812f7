/*
 * Switches a character's face by activating one object, skipping empty list slots.
 */
#include "game/FaceSet.h"

#include "engine/Object.h"

void FaceSet::Set(Expression e) {
    expression_ = e;
    for (size_t i = 0; i < expressions.size(); ++i)
        if (Object* face = expressions[i].get()) face->SetActive(static_cast<int>(i) == static_cast<int>(e));
}
