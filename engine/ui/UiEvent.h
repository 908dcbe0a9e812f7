#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"

// A multicast callback list (a button's onClick, a slider's onValueChanged).
// Invoking walks a snapshot, so listeners may add or remove listeners, or destroy the
// owner of the event, while it runs: a listener removed mid-call is skipped, one added
// mid-call waits for the next invoke, and nothing runs once the event itself is gone.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;
    ~UiEvent() {
        for (auto& e : entries_) e->removed = true;
        *alive_ = false;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) { return Add(std::move(fn), nullptr, false); }
    // The listener is dropped once `owner` (an object or component) is destroyed, so a
    // screen that dies before its button never gets a late call.
    int AddListener(const Lifetime* owner, Listener fn) { return Add(std::move(fn), owner, owner != nullptr); }
    void RemoveListener(int id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->id == id; });
        if (it == entries_.end()) return;
        (*it)->removed = true;
        entries_.erase(it);
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }
    size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;
        std::shared_ptr<bool> alive = alive_;
        for (auto& e : snapshot) {
            if (!*alive) return;
            if (e->removed) continue;
            if (e->owned && e->owner.expired()) {
                RemoveListener(e->id);
                continue;
            }
            e->fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
        std::weak_ptr<char> owner;
        bool owned;
        bool removed = false;
    };
    int Add(Listener fn, const Lifetime* owner, bool owned) {
        auto e = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), {}, owned});
        if (owner) e->owner = owner->LifeToken();
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int nextId_ = 1;
};
