/*
 * Forwards the tap to the static opener, so a button needs no reference to the panel.
 */
#include "game/SettingsButton.h"

#include "game/Settings.h"

void SettingsButton::SettingButtonClick() { Settings::OpenPanel(); }
