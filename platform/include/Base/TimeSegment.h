#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Base/BaseDefs.h"
#include "Base/ErrorInfo.h"

namespace Public {
namespace Base {

// A time span [startTime, stopTime]; its size is stopTime - startTime (0 when stop is not after
// start). The times are in the caller's unit.
class BASE_API ITimeBase {
public:
    ITimeBase() = default;
    ITimeBase(const ITimeBase&) = default;
    ITimeBase& operator=(const ITimeBase&) = default;
    virtual ~ITimeBase() = default;

    virtual uint64_t startTime() = 0;
    virtual uint64_t stopTime() = 0;
    virtual uint64_t size();
};

// A span that a TimeSegment can hold.
class BASE_API ITimeObject : public ITimeBase {
public:
    virtual std::shared_ptr<ITimeObject> clone() = 0;
};

// A thread-safe container of time objects that joins their spans into continuous segments.
// Spans are read from the objects whenever segments are asked for.
class BASE_API TimeSegment {
public:
    using Segment = std::pair<uint64_t, uint64_t>;  // start, stop

    // `joinAdjacent` true joins spans that touch (one stops where the next starts) as well as
    // spans that overlap; false joins only overlapping spans.
    explicit TimeSegment(bool joinAdjacent = true);
    TimeSegment(const TimeSegment&) = delete;
    TimeSegment& operator=(const TimeSegment&) = delete;

    // Code -1 for a null object or one already held; -2 for one that is not held.
    ErrorInfo addTimeObject(const std::shared_ptr<ITimeObject>& object);
    ErrorInfo removeTimeObject(const std::shared_ptr<ITimeObject>& object);

    size_t count() const;
    std::vector<std::shared_ptr<ITimeObject>> timeObjects() const;
    // The joined segments in ascending order.
    std::vector<Segment> segments() const;
    // Whether some segment contains `time` (both ends included).
    bool contains(uint64_t time) const;

private:
    const bool joinAdjacent_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ITimeObject>> objects_;
};

}  // namespace Base
}  // namespace Public
