#pragma once

#include <mutex>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// A plain (non-recursive) mutex and its scope guard.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() { m_.lock(); }
    bool tryLock() { return m_.try_lock(); }
    void unlock() { m_.unlock(); }
    // Lockable names, so std::lock_guard and std::unique_lock work too.
    bool try_lock() { return tryLock(); }

private:
    std::mutex m_;
};

class Guard {
public:
    explicit Guard(Mutex& mutex) : m_(mutex) { m_.lock(); }
    ~Guard() { m_.unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    Mutex& m_;
};

}  // namespace Base
}  // namespace Public
