#pragma once
// Base of everything that lives in a scene, and the weak reference that reads as empty once its
// target is gone.

#include <cstdint>
#include <memory>

namespace platform {

class Object;

/// Shared by an object and every Ref to it; the object clears it when it is destroyed.
struct Lifeline {
    Object* target = nullptr;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the process.
    std::uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

  private:
    std::shared_ptr<Lifeline> lifeline_;
    std::uint64_t id_;
};

/// A weak reference to an object or component. Reads as empty once the target has been
/// destroyed (at the end of the frame in which Destroy was called, or at once for an immediate
/// destruction).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : lifeline_(target ? target->lifeline() : nullptr), ptr_(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return lifeline_ && lifeline_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        lifeline_.reset();
        ptr_ = nullptr;
    }

  private:
    std::shared_ptr<Lifeline> lifeline_;
    T* ptr_ = nullptr;
};

}  // namespace platform
