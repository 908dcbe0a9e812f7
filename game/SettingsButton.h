#pragma once
#include "engine/Component.h"

// Behind every settings button: opens the settings panel.
class SettingsButton : public Component {
public:
    void SettingButtonClick();
    std::string TypeName() const override { return "SettingsButton"; }
};
