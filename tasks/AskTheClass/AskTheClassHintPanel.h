#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class AskTheClassLevel;
class Button;
class Text;

// A tutorial hint shown instead of the two marking buttons: it says whether the answer
// just given is right, nudges the fitting control, and offers both marks itself. It hides
// itself once a mark is taken; the level only activates it.
class AskTheClassHintPanel : public Component {
public:
    Ref<AskTheClassLevel> level;
    Ref<Text> hintText;       // filled when the panel opens
    Ref<Button> rightButton;  // marks the answer right
    Ref<Button> wrongButton;  // marks it wrong
    std::string rightLine;    // said when the answer is right
    std::string wrongLine;    // said when it is wrong

    // Bound to the panel's two controls; ignored while the ad countdown is up.
    void MarkButton(bool mark);

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "AskTheClassHintPanel"; }

private:
    void StopPulses();
};
