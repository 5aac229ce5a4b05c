#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "Base/SafeSharedPtr.h"

namespace Public {
namespace Base {

template <typename Signature>
class Function;

// A copyable callable. Copies share the held callable, which sits behind a mutex-guarded shared
// pointer, so holders may be copied, tested and called from several threads. Calling an empty
// Function does nothing and returns a default-constructed result.
template <typename R, typename... Args>
class Function<R(Args...)> {
public:
    using Callable = std::function<R(Args...)>;

    Function() = default;
    Function(std::nullptr_t) {}
    template <typename F, typename std::enable_if<!std::is_same<typename std::decay<F>::type, Function>::value &&
                                                      std::is_constructible<Callable, F>::value,
                                                  int>::type = 0>
    Function(F&& f) {
        Callable c(std::forward<F>(f));
        if (c) callable_.set(std::make_shared<Callable>(std::move(c)));
    }
    // A member operation bound to an object (the object must outlive every call).
    template <typename C, typename O>
    Function(R (C::*method)(Args...), O* object)
        : Function([method, object](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); }) {}
    template <typename C, typename O>
    Function(R (C::*method)(Args...) const, O* object)
        : Function([method, object](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); }) {}
    // The same with shared ownership of the object.
    template <typename C, typename O>
    Function(R (C::*method)(Args...), const std::shared_ptr<O>& object)
        : Function([method, object](Args... args) -> R { return ((*object).*method)(std::forward<Args>(args)...); }) {}
    template <typename C, typename O>
    Function(R (C::*method)(Args...) const, const std::shared_ptr<O>& object)
        : Function([method, object](Args... args) -> R { return ((*object).*method)(std::forward<Args>(args)...); }) {}

    Function(const Function&) = default;
    Function& operator=(const Function&) = default;

    // The held callable (null when empty), read under the holder's lock.
    std::shared_ptr<Callable> callable() const { return callable_.get(); }
    bool empty() const {
        const std::shared_ptr<Callable> c = callable();
        return c == nullptr || !*c;
    }
    explicit operator bool() const { return !empty(); }

    R operator()(Args... args) const {
        const std::shared_ptr<Callable> c = callable();
        if (c == nullptr || !*c) {
            if constexpr (std::is_void<R>::value)
                return;
            else
                return R();
        }
        return (*c)(std::forward<Args>(args)...);
    }

private:
    SafeSharedPtr<Callable> callable_;
};

}  // namespace Base
}  // namespace Public
