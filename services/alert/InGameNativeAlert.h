#pragma once
#include <deque>
#include <memory>
#include <string>

#include "services/alert/NativeAlertService.h"

// Local alert: a queue of modal dialogs that the game's UI draws one at a time (the front one)
// and the player or a test answers with Press. The completion reaches the handle's
// subscribers on the next main-thread pump. A full queue refuses new alerts (null handle).
class InGameNativeAlert : public NativeAlertService {
public:
    std::shared_ptr<NativeAlertHandle> Show(const std::string& title, const std::string& message,
                                            const std::string& buttonText) override;

    struct Dialog {
        std::string title;
        std::string message;
        std::string button;
        std::shared_ptr<NativeAlertHandle> handle;
    };
    const Dialog* Current() const { return queue_.empty() ? nullptr : &queue_.front(); }
    size_t Count() const { return queue_.size(); }
    // Presses a button of the front dialog; false when none is up.
    bool Press(int buttonIndex = 0);

    static constexpr size_t MaxQueued = 8;

private:
    std::deque<Dialog> queue_;
    int nextId_ = 1;
};
