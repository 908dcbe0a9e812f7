#include "game/TaskPointer.h"

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/AdsManager.h"
#include "game/Settings.h"

bool TaskPointer::InputLive() { return AdsManager::interactable; }

bool TaskPointer::TouchIsForTask() {
    if (!InputLive()) return false;
    if (EventSystem::activeModal() != nullptr) return false;
    if (EventSystem::PressBeganOverUI() || EventSystem::pressedObject() != nullptr) return false;
    Settings* settings = Settings::instance.get();
    if (settings && settings->canvas && settings->canvas->enabled()) return false;
    return true;
}

void TaskPointer::Update() {
    down_ = up_ = ended_ = false;
    const bool physicallyHeld = Input::GetMouseButton(0);
    if (held_) {
        if (!physicallyHeld || Input::GetMouseButtonUp(0)) {
            held_ = false;
            ended_ = true;
            up_ = InputLive();
        }
        return;
    }
    if (Input::GetMouseButtonDown(0) && TouchIsForTask()) {
        held_ = true;
        down_ = true;
    }
}

void TaskPointer::Reset() { down_ = held_ = up_ = ended_ = false; }

glm::vec2 TaskPointer::Position() const { return Input::mousePosition(); }
