/*
 * Turns raw mouse state into per-frame flags. Ownership is decided once, when the press begins,
 * and a release is held back until input is live.
 */
#include "game/TaskPointer.h"

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/AdsManager.h"
#include "game/Settings.h"

bool TaskPointer::InputLive() { return AdsManager::interactable; }

bool TaskPointer::PressIsOurs() {
    if (EventSystem::activeModal() != nullptr) return false;
    if (EventSystem::PressBeganOverUI() || EventSystem::pressedObject() != nullptr) return false;
    Settings* settings = Settings::instance.get();
    if (settings && settings->canvas && settings->canvas->enabled()) return false;
    return true;
}

void TaskPointer::Update() {
    down_ = up_ = ended_ = false;
    const bool live = InputLive();
    if (Input::GetMouseButtonDown(0)) {
        claimed_ = PressIsOurs();
        pendingEnd_ = false;
        // A press begun during a freeze is claimed without reporting Down; Held turns on if it
        // lasts until input resumes.
        down_ = claimed_ && live;
    }
    // Tested after the press above, so a tap that begins and ends within one live frame reports
    // Down and Up together.
    if (claimed_ && (!Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
        claimed_ = false;
        pendingEnd_ = true;
        endedLive_ = live;
    }
    if (pendingEnd_ && live) {
        pendingEnd_ = false;
        ended_ = true;
        // A release during a freeze gives Ended without Up, so the task drops the drag but does
        // not fire.
        up_ = endedLive_;
    }
    held_ = claimed_ && live;
}

void TaskPointer::Reset() {
    claimed_ = pendingEnd_ = endedLive_ = false;
    down_ = held_ = up_ = ended_ = false;
}

glm::vec2 TaskPointer::Position() const { return Input::mousePosition(); }
