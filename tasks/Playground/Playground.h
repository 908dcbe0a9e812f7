#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Camera;
class GestureRecognition;
class Object;
class SolarPanel;
class Text;

// The playground's keeper: for each drawable object it shows what the free-draw recogniser
// made of its drawing on a label under it ("On Paper: Checkmark Score: 0.91"), beside the
// solar panel's share of dirt, and reports both in the state dump ("playground").
class Playground : public Component {
public:
    struct Drawable {
        Ref<Object> sprite;
        Ref<Text> label;
        // The last classification of the sprite's drawing; empty until one is made.
        std::string result;
        float score = 0;
        bool waiting = false;   // a classification was pending last frame
    };

    Ref<GestureRecognition> gestures;
    std::vector<Drawable> drawables;
    Ref<SolarPanel> solarPanel;
    Ref<Text> solarLabel;
    Ref<Text> lastResult;   // the recogniser's own debug label

    static constexpr const char* kIdleText = "draw a tick or a cross";

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Each object's label, score, strokes and screen rectangle, and the panel's state.
    nlohmann::json Describe() const;

    std::string TypeName() const override { return "Playground"; }

private:
    void Follow(Text* label, const Object* anchor, float below) const;
};
