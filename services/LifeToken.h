#pragma once
#include <memory>

// Delayed completions of a service capture a Watch() of its token and check it before they
// touch the service, so a service replaced or destroyed meanwhile is never called late.
class LifeToken {
public:
    class Watch {
    public:
        explicit Watch(const std::shared_ptr<int>& p) : p_(p) {}
        bool Alive() const { return !p_.expired(); }

    private:
        std::weak_ptr<int> p_;
    };

    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    Watch Get() const { return Watch(p_); }

private:
    std::shared_ptr<int> p_ = std::make_shared<int>(0);
};
