#include "Base/TimeSegment.h"

#include <algorithm>

namespace Public {
namespace Base {

uint64_t ITimeBase::size() {
    const uint64_t start = startTime();
    const uint64_t stop = stopTime();
    return stop > start ? stop - start : 0;
}

TimeSegment::TimeSegment(bool joinAdjacent) : joinAdjacent_(joinAdjacent) {}

ErrorInfo TimeSegment::addTimeObject(const std::shared_ptr<ITimeObject>& object) {
    if (object == nullptr) return ErrorInfo(-1, "null time object");
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(objects_.begin(), objects_.end(), object) != objects_.end())
        return ErrorInfo(-1, "time object already held");
    objects_.push_back(object);
    return ErrorInfo();
}

ErrorInfo TimeSegment::removeTimeObject(const std::shared_ptr<ITimeObject>& object) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find(objects_.begin(), objects_.end(), object);
    if (object == nullptr || it == objects_.end()) return ErrorInfo(-2, "time object not held");
    objects_.erase(it);
    return ErrorInfo();
}

size_t TimeSegment::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return objects_.size();
}

std::vector<std::shared_ptr<ITimeObject>> TimeSegment::timeObjects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return objects_;
}

std::vector<TimeSegment::Segment> TimeSegment::segments() const {
    // The objects are read outside the lock: their spans are theirs to compute.
    std::vector<Segment> spans;
    for (const std::shared_ptr<ITimeObject>& object : timeObjects()) {
        const uint64_t start = object->startTime();
        const uint64_t stop = object->stopTime();
        spans.emplace_back(start, std::max(start, stop));
    }
    std::sort(spans.begin(), spans.end());
    std::vector<Segment> joined;
    for (const Segment& span : spans) {
        if (!joined.empty() && (span.first < joined.back().second || (joinAdjacent_ && span.first == joined.back().second)))
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.push_back(span);
    }
    return joined;
}

bool TimeSegment::contains(uint64_t time) const {
    for (const Segment& s : segments())
        if (time >= s.first && time <= s.second) return true;
    return false;
}

}  // namespace Base
}  // namespace Public
