/*
 * Keeps alerts in a first-in, first-out queue: Show appends a dialog and returns its handle, and
 * Press removes the front one and posts its completion to the main thread.
 */
#include "services/alert/InGameNativeAlert.h"

#include "engine/Log.h"
#include "engine/MainThread.h"

std::shared_ptr<NativeAlertHandle> InGameNativeAlert::Show(const std::string& title, const std::string& message,
                                                           const std::string& buttonText) {
    if (queue_.size() >= MaxQueued) {
        Log::WarnOnce("alert.full", "alert: too many alerts waiting; \"" + title + "\" was not shown");
        return nullptr;
    }
    auto handle = std::make_shared<NativeAlertHandle>(nextId_++);
    queue_.push_back({title, message, buttonText.empty() ? "OK" : buttonText, handle});
    return handle;
}

bool InGameNativeAlert::Press(int buttonIndex) {
    if (queue_.empty()) return false;
    // Copied before the pop, which destroys the front dialog.
    auto handle = queue_.front().handle;
    // Removed before the completion is raised, so a subscriber already sees the next dialog as
    // current.
    queue_.pop_front();
    // The handle travels with the task, so a subscriber that dropped its copy still hears.
    MainThread::Post([handle, buttonIndex] { handle->onComplete.Raise(buttonIndex); });
    return true;
}
