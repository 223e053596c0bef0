#pragma once
// Multicast callback lists. Raising works on a snapshot: a callback added or removed while the
// list is being raised takes effect at the next raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    /// Adds a callback; `owner` lets a subscriber remove all of its callbacks at once.
    Handle Add(Callback callback, const void* owner = nullptr) {
        auto next = std::make_shared<std::vector<Entry>>(*entries_);
        Handle h = nextHandle_++;
        next->push_back({h, owner, std::make_shared<Callback>(std::move(callback))});
        entries_ = std::move(next);
        return h;
    }

    /// Removes one callback; returns whether it was there.
    bool Remove(Handle handle) {
        return RemoveIf([&](const Entry& e) { return e.handle == handle; });
    }

    /// Removes every callback added with this owner; returns whether any was there.
    bool RemoveOwner(const void* owner) {
        if (!owner)
            return false;
        return RemoveIf([&](const Entry& e) { return e.owner == owner; });
    }

    void Clear() { entries_ = std::make_shared<std::vector<Entry>>(); }

    /// Calls every callback in subscription order.
    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (const Entry& e : *snapshot)
            (*e.callback)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t Count() const { return entries_->size(); }
    bool Contains(Handle handle) const {
        for (const Entry& e : *entries_)
            if (e.handle == handle)
                return true;
        return false;
    }
    bool ContainsOwner(const void* owner) const {
        for (const Entry& e : *entries_)
            if (e.owner == owner)
                return true;
        return false;
    }

  private:
    struct Entry {
        Handle handle;
        const void* owner;
        std::shared_ptr<Callback> callback;
    };

    template <class Pred>
    bool RemoveIf(Pred pred) {
        auto next = std::make_shared<std::vector<Entry>>(*entries_);
        auto n = std::erase_if(*next, pred);
        if (n == 0)
            return false;
        entries_ = std::move(next);
        return true;
    }

    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    Handle nextHandle_ = 1;
};

}  // namespace platform
