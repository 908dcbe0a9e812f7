#pragma once
#include <algorithm>
#include <vector>

#include "engine/Engine.h"

// The enabled components of one kind, per engine, kept by their own OnEnable/OnDisable so
// per-frame queries (ray casts, the camera rig) never scan every component. Entries of
// another engine (a test's nested engine) are skipped, not visited.
template <class T>
class ComponentRegistry {
public:
    void Add(T* item) {
        Remove(item);
        entries_.push_back({Engine::Current(), item});
    }
    void Remove(const T* item) {
        // Order is kept so equal results resolve the same way every run.
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [item](const Entry& e) { return e.item == item; }),
                       entries_.end());
    }
    // Calls fn for every entry of the current engine, in registration order.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        const Engine* current = Engine::Current();
        size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i)
            if (entries_[i].engine == current) fn(entries_[i].item);
    }

private:
    struct Entry {
        const Engine* engine;
        T* item;
    };
    std::vector<Entry> entries_;
};
