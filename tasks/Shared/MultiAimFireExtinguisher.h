#pragma once
#include <string>
#include <vector>

#include "tasks/Shared/FireExtinguisher.h"

class FightingStudent;

// The fight's extinguisher: the spray fills the personal bar of whichever fighter it lands
// on (each bar that fills raises onSprayComplete), and every fighter's bar drains in frames
// with no finger on the screen or whose spray lands on no fighter.
class MultiAimFireExtinguisher : public FireExtinguisher {
public:
    std::vector<Ref<FightingStudent>> students;

    void ShootAction(const RaycastHit& hit) override;
    void Depletion() override;
    std::string TypeName() const override { return "MultiAimFireExtinguisher"; }
};
