#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// A multicast callback of a service. Subscribers are called in subscription order and are
// removed by the id that Subscribe returned (std::function has no identity of its own).
// A handler may subscribe or unsubscribe while the event is raised: handlers added during a
// raise wait for the next one, handlers removed during a raise are not called any more.
template <typename... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        int id = nextId_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    // Unknown or already removed ids are ignored.
    void Unsubscribe(int id) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [id](const Entry& e) { return e.id == id; }),
                        handlers_.end());
    }

    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        std::vector<int> ids;
        ids.reserve(handlers_.size());
        for (auto& e : handlers_) ids.push_back(e.id);
        for (int id : ids) {
            auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                   [id](const Entry& e) { return e.id == id; });
            if (it == handlers_.end() || !it->handler) continue;
            Handler h = it->handler;  // a copy: the handler may unsubscribe itself
            h(args...);
        }
    }

    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};
