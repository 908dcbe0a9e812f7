#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class Text;

// Shows "$" and the stored cash, refreshed on every cash change while the bar is active.
class CashBar : public Component {
public:
    Ref<Text> cashText;

    void UpdateText();

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "CashBar"; }

private:
    Event<>::Id subscription_ = 0;
};
