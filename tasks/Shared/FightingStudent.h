#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class Image;
class Object;
class StudentModel;

// One fighter of the brawl: its model, where it walks when the fight is over, and its own
// spray bar, which the multi-aim extinguisher fills and drains once per frame.
class FightingStudent : public Component {
public:
    Ref<Object> modelPos;
    Ref<StudentModel> model;
    Ref<Object> finalPos;
    Ref<Image> filler;
    Ref<Image> fillbar;
    Ref<Image> fillbarCheckmark;
    bool isComplete = false;

    // Adds frame time x rate; on reaching 1: complete, the checkmark shows, onComplete runs.
    // A complete bar neither fills nor drains any more.
    void FillbarIncrease(float rate, const std::function<void()>& onComplete);
    // Subtracts frame time x rate from a bar that is neither empty nor complete.
    void FillbarDeplete(float rate);
    // The fill, which may pass 1 on the frame that completes it.
    float Fill() const { return fill_; }

    std::string TypeName() const override { return "FightingStudent"; }

private:
    float fill_ = 0;   // kept here too: the image clamps to 0..1
};
