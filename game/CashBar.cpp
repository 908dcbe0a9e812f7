/*
 * Listens for cash changes only while enabled, and redraws at once on enabling to catch up with
 * changes it missed while disabled.
 */
#include "game/CashBar.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/GameData.h"

void CashBar::OnEnable() {
    Ref<CashBar> self(this);
    subscription_ = GameData::OnCashUpdate.Add([self] {
        if (CashBar* bar = self.get()) bar->UpdateText();
    });
    UpdateText();
}

void CashBar::OnDisable() {
    if (subscription_) GameData::OnCashUpdate.Remove(subscription_);
    subscription_ = 0;
}

void CashBar::UpdateText() {
    if (Text* t = cashText.get()) t->text = "$" + std::to_string(GameData::Cash());
}
