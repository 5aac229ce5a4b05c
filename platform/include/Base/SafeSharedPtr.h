#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace Public {
namespace Base {

// A shared pointer behind a mutex of its own: the holder may be read, replaced and copied from
// several threads. Copies share the object, not the mutex.
template <typename T>
class SafeSharedPtr {
public:
    SafeSharedPtr() = default;
    SafeSharedPtr(std::shared_ptr<T> ptr) : ptr_(std::move(ptr)) {}
    SafeSharedPtr(const SafeSharedPtr& other) : ptr_(other.get()) {}
    SafeSharedPtr& operator=(const SafeSharedPtr& other) {
        if (this != &other) set(other.get());
        return *this;
    }
    SafeSharedPtr& operator=(std::shared_ptr<T> ptr) {
        set(std::move(ptr));
        return *this;
    }

    std::shared_ptr<T> get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return ptr_;
    }
    void set(std::shared_ptr<T> ptr) {
        std::shared_ptr<T> old;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            old = std::exchange(ptr_, std::move(ptr));
        }
        // `old` is released outside the lock.
    }
    void reset() { set(nullptr); }
    explicit operator bool() const { return get() != nullptr; }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> ptr_;
};

}  // namespace Base
}  // namespace Public
