#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

// Starts the store's in-app review flow. Whether the player rated is never reported back.
class InappReviewManager : public Component {
public:
    void showRateMenu();
    bool flowRunning() const { return running_; }
    std::string TypeName() const override { return "InappReviewManager"; }

private:
    Routine requireRate();
    bool running_ = false;
};
