#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "Base/Function.h"
#include "Base/TimeSegment.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotodevice.pb.h"
#include "qvprotocol/qvtypes.h"

struct CameraQueryResultInternal;

// The time object of one found time point: from the point, at most 3,000 ms, never past the end of
// its recording; near 2^64 ms the end saturates at the largest value.
class QVPROTOCOL_API CameraQueryRecordExtObject : public Public::Base::ITimeObject {
public:
    static constexpr uint64_t kSpan = 3000;

    CameraQueryRecordExtObject() = default;
    CameraQueryRecordExtObject(uint64_t time, const std::shared_ptr<RecordTimeInfo>& record)
        : time_(time), record_(record) {}
    ~CameraQueryRecordExtObject() override = default;

    uint64_t startTime() override { return time_; }
    uint64_t stopTime() override;
    uint64_t size() override { return 0; }
    std::shared_ptr<Public::Base::ITimeObject> clone() override;

private:
    uint64_t time_ = 0;
    std::shared_ptr<RecordTimeInfo> record_;
};

// The time points at which a record query found recordings, as time objects in one container per
// record type and one for all types; listeners are told after every change. Copies share one
// state; every operation may be called from any thread, and listeners run without a lock held.
class QVPROTOCOL_API CameraQueryResult {
public:
    using Segments = std::map<Quorvel::Protocol::QVProtoRecordType, std::shared_ptr<Public::Base::TimeSegment>>;

    CameraQueryResult();
    CameraQueryResult(const CameraQueryResult& other) = default;
    CameraQueryResult& operator=(const CameraQueryResult& other) = default;
    virtual ~CameraQueryResult();

    // Adds a time point inside the record's span (ends included); a null record is ignored, as is a
    // time point already present.
    void addTime(Quorvel::Protocol::QVProtoRecordType type, uint64_t time, const std::shared_ptr<RecordTimeInfo>& record);
    void removeTime(uint64_t time);

    std::shared_ptr<Public::Base::TimeSegment> getAllTimeSegment() const;
    // A snapshot of the per-type map; the containers in it are shared.
    Segments getRecordTimeSegment() const;

    virtual std::set<uint16_t> getCurrTimeAreaByPlaytime();
    virtual void findAreaByTime(uint64_t time);

    // Registers, replaces or (with an empty notify) removes the listener of `key`.
    void setQueryResultChangedNotify(void* key, const Public::Base::Function<void()>& notify);

private:
    void notify() const;

    std::shared_ptr<CameraQueryResultInternal> internal_;
};
