#include "qvprotocol/qvqueryrecord.h"

#include <atomic>

#include "Base/Time.h"

namespace Quorvel {
namespace Protocol {

namespace {

// The current time in milliseconds, made unique: never below one more than the last id given.
uint64_t nextCommonId() {
    static std::atomic<uint64_t> last{0};
    const uint64_t now = Public::Base::Time::getCurrentMilliSecond();
    uint64_t prev = last.load(std::memory_order_relaxed);
    uint64_t id;
    do {
        id = now > prev ? now : prev + 1;
    } while (!last.compare_exchange_weak(prev, id, std::memory_order_relaxed));
    return id;
}

}  // namespace

VMSUserdata::VMSUserdata() : commonId_(nextCommonId()) {}

void VMSUserdata::rebuildCommonId() { commonId_ = nextCommonId(); }

}  // namespace Protocol
}  // namespace Quorvel
