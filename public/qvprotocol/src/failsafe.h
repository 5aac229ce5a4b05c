#pragma once

#include <exception>
#include <utility>

namespace Quorvel {
namespace Protocol {

// What `work` gives, or `failure` when it throws: a helper that reads a text or bytes gives its
// failure result when there is no memory for its work.
template <class Result, class Work>
Result orFailure(Result failure, Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception&) {
        return failure;
    }
}

}  // namespace Protocol
}  // namespace Quorvel
