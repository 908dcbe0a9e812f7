/*
 * Polls the rewarded-ad state when enabled and once a frame, shows either the ready mark or the
 * spinner to match, and turns the spinner while it is showing.
 */
#include "game/RewardedAdWait.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Object.h"
#include "engine/Time.h"
#include "game/AdsManager.h"

void RewardedAdWait::OnEnable() { Refresh(); }

void RewardedAdWait::Update() {
    Refresh();
    if (Object* s = spinner.get(); s && s->activeSelf()) {
        // Unscaled: the spinner keeps turning behind a dialog that stops the game's time.
        float step = glm::radians(-degreesPerSecond * Time::unscaledDeltaTime);
        s->transform.localRotation = glm::angleAxis(step, glm::vec3(0, 0, 1)) * s->transform.localRotation;
    }
}

void RewardedAdWait::Refresh() {
    bool ready = AdsManager::IsRewardedReady();
    // Both objects are switched only when their state differs, so polling each frame does not keep
    // reactivating them.
    if (Object* m = readyMark.get(); m && m->activeSelf() != ready) m->SetActive(ready);
    if (Object* s = spinner.get(); s && s->activeSelf() == ready) s->SetActive(!ready);
}
