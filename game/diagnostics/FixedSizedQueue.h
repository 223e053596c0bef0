#pragma once
// A first-in-first-out queue that keeps only its most recent entries. Enqueue may be called
// from any thread at once; trimming and Clear are serialised by one lock, so right after an
// Enqueue returns the queue may briefly hold more than Limit entries if another thread added
// meanwhile (the next trim removes them).
//
// The queue itself is a deque behind its own short lock: the standard library has no
// concurrent queue, and a lock held for one push or pop is cheap next to formatting a log line.

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace game {

template <class T>
class FixedSizedQueue final {
    struct Store {
        mutable std::mutex mutex;
        std::deque<T> items;
    };

  public:
    /// A read-only view of the queue as it is when the view is taken: the view is live (it
    /// follows later additions and trims) until the next Clear, which gives the queue a fresh
    /// store while the view keeps showing the old one.
    class ReadOnlyView final {
      public:
        std::size_t Count() const {
            std::lock_guard lock(store_->mutex);
            return store_->items.size();
        }
        /// A copy of the entries, oldest first.
        std::vector<T> ToVector() const {
            std::lock_guard lock(store_->mutex);
            return {store_->items.begin(), store_->items.end()};
        }

      private:
        friend class FixedSizedQueue;
        explicit ReadOnlyView(std::shared_ptr<const Store> store) : store_(std::move(store)) {}
        std::shared_ptr<const Store> store_;
    };

    /// The largest number of entries kept; 0 on construction, so set it before use.
    int Limit() const { return limit_.load(); }
    void Limit(int value) { limit_.store(value); }

    /// Adds `obj` at the back, then drops entries from the front while there are more than
    /// Limit. Lowering Limit takes effect at the next Enqueue.
    void Enqueue(T obj) {
        std::shared_ptr<Store> store = Current();
        {
            std::lock_guard lock(store->mutex);
            store->items.push_back(std::move(obj));
        }
        std::lock_guard trimLock(_lockObject);
        std::shared_ptr<Store> trimmed = q_;
        std::lock_guard lock(trimmed->mutex);
        const auto limit = static_cast<std::size_t>(limit_.load() < 0 ? 0 : limit_.load());
        while (trimmed->items.size() > limit && !trimmed->items.empty())
            trimmed->items.pop_front();
    }

    /// Starts a new, empty queue. Views taken before keep the old entries.
    void Clear() {
        std::lock_guard trimLock(_lockObject);
        q_ = std::make_shared<Store>();
    }

    ReadOnlyView GetReadOnlyCollection() const { return ReadOnlyView(Current()); }

  private:
    std::shared_ptr<Store> Current() const {
        std::lock_guard trimLock(_lockObject);
        return q_;
    }

    mutable std::mutex _lockObject;
    std::shared_ptr<Store> q_ = std::make_shared<Store>();
    std::atomic<int> limit_{0};
};

}  // namespace game
