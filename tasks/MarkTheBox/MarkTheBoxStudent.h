#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

class Object;
class StudentModel;

// A student in the marking queue: where its look stands, and the look once cast.
class MarkTheBoxStudent : public Component {
public:
    Ref<StudentModel> model;
    Ref<Object> modelPos;

    // Holds the sheet out ("Give"); the sheet in the hand goes after a second.
    void GivePaper();

    static constexpr float kGiveSeconds = 1.0f;
    std::string TypeName() const override { return "MarkTheBoxStudent"; }
};
