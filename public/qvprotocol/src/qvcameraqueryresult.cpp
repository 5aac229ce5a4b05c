/*
 * Collects the time points found by a camera record query and keeps them in one container for all
 * record types and one for each type. A map from time to object decides whether a point is new or
 * known; the containers are updated after it, outside the data mutex but still in the same order.
 * Listeners are called last, with no lock held, so they may call back into the result. Two locks
 * are involved, and containerOrder is always taken before mutex.
 */
#include "qvprotocol/qvcameraqueryresult.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "Base/SafeSharedPtr.h"

using Public::Base::TimeSegment;
using Quorvel::Protocol::QVProtoRecordType;

uint64_t CameraQueryRecordExtObject::stopTime() {
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    // The comparison is made by subtraction so that the sum cannot wrap. The end is also cut at
    // the record's own end: a point at 100 in a record stopping at 101 ends at 101 if the span is
    // longer.
    const uint64_t end = time_ > max - kSpan ? max : time_ + kSpan;  // saturates near 2^64
    return record_ != nullptr ? std::min(record_->stopTime, end) : end;
}

std::shared_ptr<Public::Base::ITimeObject> CameraQueryRecordExtObject::clone() {
    // The new object shares the same record; only the time point object is duplicated.
    return std::make_shared<CameraQueryRecordExtObject>(time_, record_);
}

struct CameraQueryResultInternal {
    // Guards timeObjects, recordTimeSegments and changedNotifies.
    std::mutex mutex;
    std::map<uint64_t, std::shared_ptr<Public::Base::ITimeObject>> timeObjects;
    Public::Base::SafeSharedPtr<TimeSegment> allTimeSegment;
    CameraQueryResult::Segments recordTimeSegments;
    std::map<void*, Public::Base::Function<void()>> changedNotifies;
    // Serialises the container updates of one time point so that an add and a remove of the same
    // point reach the containers in the order they changed timeObjects. Taken before the mutex,
    // released before any listener runs.
    std::mutex containerOrder;
};

CameraQueryResult::CameraQueryResult() : internal_(std::make_shared<CameraQueryResultInternal>()) {
    internal_->allTimeSegment.set(std::make_shared<TimeSegment>(true));
}

CameraQueryResult::~CameraQueryResult() = default;

void CameraQueryResult::addTime(QVProtoRecordType type, uint64_t time, const std::shared_ptr<RecordTimeInfo>& record) {
    // Both ends of the record count as inside: for a record from 10 to 20, points 10 and 20 pass
    // and 21 is dropped without a notification.
    if (record == nullptr || time < record->startTime || time > record->stopTime) return;
    auto object = std::make_shared<CameraQueryRecordExtObject>(time, record);
    CameraQueryResultInternal& s = *internal_;
    {
        std::lock_guard<std::mutex> order(s.containerOrder);
        std::shared_ptr<TimeSegment> typeSegment, allSegment;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            // A time can be held once across all types, so the first type to add it keeps it.
            if (s.timeObjects.count(time) != 0) return;
            std::shared_ptr<TimeSegment>& slot = s.recordTimeSegments[type];
            if (slot == nullptr) slot = std::make_shared<TimeSegment>(true);
            // Shared pointers are copied under the lock so the containers can be used after it is
            // released.
            typeSegment = slot;
            allSegment = s.allTimeSegment.get();
            s.timeObjects[time] = object;
        }
        if (typeSegment != nullptr) typeSegment->addTimeObject(object);
        if (allSegment != nullptr) allSegment->addTimeObject(object);
    }
    notify();
}

void CameraQueryResult::removeTime(uint64_t time) {
    CameraQueryResultInternal& s = *internal_;
    {
        std::lock_guard<std::mutex> order(s.containerOrder);
        std::shared_ptr<Public::Base::ITimeObject> object;
        Segments segments;
        std::shared_ptr<TimeSegment> allSegment;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            const auto it = s.timeObjects.find(time);
            if (it == s.timeObjects.end()) return;
            object = it->second;
            s.timeObjects.erase(it);
            segments = s.recordTimeSegments;
            allSegment = s.allTimeSegment.get();
        }
        if (allSegment != nullptr) allSegment->removeTimeObject(object);
        // The type of a point is not stored, so each type's container is asked to remove it.
        for (const auto& entry : segments)
            if (entry.second != nullptr) entry.second->removeTimeObject(object);
    }
    notify();
}

std::shared_ptr<TimeSegment> CameraQueryResult::getAllTimeSegment() const { return internal_->allTimeSegment.get(); }

CameraQueryResult::Segments CameraQueryResult::getRecordTimeSegment() const {
    std::lock_guard<std::mutex> lock(internal_->mutex);
    // The map is a copy, but its segments are shared and keep changing with later adds and
    // removes.
    return internal_->recordTimeSegments;
}

std::set<uint16_t> CameraQueryResult::getCurrTimeAreaByPlaytime() { return std::set<uint16_t>(); }

void CameraQueryResult::findAreaByTime(uint64_t) {}

void CameraQueryResult::setQueryResultChangedNotify(void* key, const Public::Base::Function<void()>& notify) {
    std::lock_guard<std::mutex> lock(internal_->mutex);
    if (notify.empty())
        internal_->changedNotifies.erase(key);
    else
        internal_->changedNotifies[key] = notify;
}

void CameraQueryResult::notify() const {
    std::map<void*, Public::Base::Function<void()>> listeners;
    {
        std::lock_guard<std::mutex> lock(internal_->mutex);
        // Calling from a copy lets a listener register or remove itself without deadlock; one
        // removed meanwhile may still be called once.
        listeners = internal_->changedNotifies;
    }
    for (const auto& entry : listeners) {
        const auto callable = entry.second.callable();
        if (callable != nullptr && *callable) (*callable)();
    }
}
