/*
 * Keeps one yes/no flag in the preferences as 1 or 0; a missing key reads as false.
 */
#include "adlayer/GoogleAppTrackingConstants.h"

#include "engine/Prefs.h"

void GoogleAppTrackingConstants::setAppTracking(bool target) { Prefs::SetInt(kKey, target ? 1 : 0); }

bool GoogleAppTrackingConstants::hasShownGpAppTrackiing() { return Prefs::GetInt(kKey, 0) == 1; }
