#pragma once
#include <memory>
#include <string>

#include "services/ServiceEvent.h"

// One alert on screen; `onComplete` gets the index of the pressed button (0 for the only one).
class NativeAlertHandle {
public:
    explicit NativeAlertHandle(int id) : id_(id) {}
    int Id() const { return id_; }
    ServiceEvent<int> onComplete;

private:
    int id_;
};

// A modal alert with a title, a message and one button.
class NativeAlertService {
public:
    virtual ~NativeAlertService() = default;
    // Null when the alert cannot be shown.
    virtual std::shared_ptr<NativeAlertHandle> Show(const std::string& title, const std::string& message,
                                                    const std::string& buttonText) = 0;
};
