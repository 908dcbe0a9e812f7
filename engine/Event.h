#pragma once
#include <functional>
#include <utility>
#include <vector>

// A multicast notification. Handlers may add or remove handlers while it is raised:
// removed ones are skipped, added ones run from the next raise on.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id Add(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Remove(Id id) {
        for (auto& e : handlers_)
            if (e.id == id) e.fn = nullptr;
        if (depth_ == 0) Sweep();
    }
    void Clear() {
        for (auto& e : handlers_) e.fn = nullptr;
        if (depth_ == 0) handlers_.clear();
    }
    bool Empty() const {
        for (auto& e : handlers_)
            if (e.fn) return false;
        return true;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : handlers_) n += e.fn ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            Handler fn = handlers_[i].fn;   // a copy: the handler may remove itself
            if (fn) fn(args...);
        }
        if (--depth_ == 0) Sweep();
    }

private:
    void Sweep() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
    }
    struct Entry {
        Id id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    Id lastId_ = 0;
    int depth_ = 0;
};
