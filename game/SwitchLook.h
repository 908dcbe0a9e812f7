#pragma once
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class Image;
class Slider;
class Text;

// Draws a settings switch from its slider's value: the track green with "ON" when on, grey
// with "OFF" when off (the knob is moved by the slider itself). Only looks.
class SwitchLook : public Component {
public:
    Ref<Slider> slider;
    Ref<Image> track;
    Ref<Text> onText;
    Ref<Text> offText;
    Color onColor = ColorHex(0x43A047);
    Color offColor = ColorHex(0x90A4AE);

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    std::string TypeName() const override { return "SwitchLook"; }

private:
    void Refresh();
};
