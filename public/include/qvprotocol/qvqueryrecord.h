#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Base/ErrorInfo.h"
#include "Base/Function.h"
#include "Base/TimeSegment.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotostorage.pb.h"
#include "qvprotocol/qvtypes.h"

// Interfaces through which a program queries the recordings, tags and locks of a camera. The
// program implements them; the library supplies the default bodies. Times are milliseconds.

namespace Quorvel {
namespace Protocol {

// The identity of one listener; its id is unique within the process.
class QVPROTOCOL_API VMSUserdata {
public:
    VMSUserdata();
    VMSUserdata(const VMSUserdata& other) = default;
    VMSUserdata& operator=(const VMSUserdata& other) = default;
    virtual ~VMSUserdata() = default;

    uint64_t commonId() const { return commonId_; }
    void rebuildCommonId();

private:
    uint64_t commonId_;
};

// One recording as the queries deliver it.
class QVPROTOCOL_API CameraQueryRecordInfo : public Public::Base::ITimeBase {
public:
    CameraQueryRecordInfo() = default;
    CameraQueryRecordInfo(const CameraQueryRecordInfo& other) : Public::Base::ITimeBase(other) {}
    CameraQueryRecordInfo& operator=(const CameraQueryRecordInfo&) { return *this; }
    ~CameraQueryRecordInfo() override = default;

    virtual uint64_t trigger() = 0;
    virtual uint32_t recordSize() = 0;
    virtual QVProtoStreamType streamType() = 0;
    virtual QVProtoOperationType opttype() = 0;
    virtual std::string fullRecordId() = 0;
    virtual CameraId cameraId() = 0;
    virtual std::string serverId() = 0;
    virtual void updateStopTime(uint64_t time) = 0;
    virtual QVProtoRecordInfo info() = 0;
};

// CameraQueryRecordInfo over its own copy of a recording record.
class QVPROTOCOL_API QVProtoQueryRecordInfo : public CameraQueryRecordInfo {
public:
    explicit QVProtoQueryRecordInfo(const QVProtoRecordInfo& record) : record_(record) {}
    QVProtoQueryRecordInfo(const QVProtoQueryRecordInfo& other) : CameraQueryRecordInfo(other), record_(other.record_) {}
    QVProtoQueryRecordInfo& operator=(const QVProtoQueryRecordInfo& other) {
        record_ = other.record_;
        return *this;
    }
    ~QVProtoQueryRecordInfo() override = default;

    uint64_t startTime() override { return record_.starttime; }
    uint64_t stopTime() override { return record_.stoptime; }
    uint64_t trigger() override { return record_.trigger; }
    uint32_t recordSize() override { return record_.recordsize; }
    QVProtoStreamType streamType() override { return record_.streamtype; }
    QVProtoOperationType opttype() override { return record_.opttype; }
    std::string fullRecordId() override { return record_.fullrecordid; }
    CameraId cameraId() override { return CameraId(record_.cameraId.deviceId, record_.cameraId.channelId); }
    std::string serverId() override { return record_.serverId; }
    void updateStopTime(uint64_t time) override { record_.stoptime = time; }
    QVProtoRecordInfo info() override { return record_; }

private:
    QVProtoRecordInfo record_;
};

// The operations without a body here are the implementation's own; their names are its choice.
#define QV_QUERY_CALLBACK_PAIR(Name, Arg)                                                                  \
    virtual Public::Base::ErrorInfo registe##Name##Callback(                                               \
        const Public::Base::Function<void(Arg, VMSUserdata*)>& callback, VMSUserdata* userdata) {          \
        (void)callback;                                                                                    \
        (void)userdata;                                                                                    \
        return Public::Base::ErrorInfo(0);                                                                 \
    }                                                                                                      \
    virtual Public::Base::ErrorInfo unregiste##Name##Callback(VMSUserdata* userdata) {                     \
        (void)userdata;                                                                                    \
        return Public::Base::ErrorInfo(0);                                                                 \
    }

// The layout shared by the lock and tag queries; `Self` is the query that the callbacks receive.
template <typename Self>
class CameraQueryItems {
public:
    CameraQueryItems() = default;
    CameraQueryItems(const CameraQueryItems&) = default;
    CameraQueryItems& operator=(const CameraQueryItems&) { return *this; }
    virtual ~CameraQueryItems() = default;

    virtual Public::Base::ErrorInfo startQuery(const CameraId& camera, uint64_t startTime, uint64_t stopTime) = 0;
    virtual Public::Base::ErrorInfo stopQuery() = 0;
    QV_QUERY_CALLBACK_PAIR(Changed, const std::shared_ptr<Self>&)
    virtual CameraId cameraId() const = 0;
    virtual bool isQuerying() const { return false; }
    QV_QUERY_CALLBACK_PAIR(Finish, const std::shared_ptr<Self>&)
};

// Locks of a camera's recordings.
class QVPROTOCOL_API CameraQueryLock : public CameraQueryItems<CameraQueryLock> {};

// Tags of a camera's recordings.
class QVPROTOCOL_API CameraQueryTag : public CameraQueryItems<CameraQueryTag> {};

// Recordings of a camera.
class QVPROTOCOL_API CameraQueryRecord {
public:
    using RecordInfos = std::vector<std::shared_ptr<CameraQueryRecordInfo>>;

    CameraQueryRecord() = default;
    CameraQueryRecord(const CameraQueryRecord&) = default;
    CameraQueryRecord& operator=(const CameraQueryRecord&) { return *this; }
    virtual ~CameraQueryRecord() = default;

    virtual Public::Base::ErrorInfo startQuery(const CameraId& camera) = 0;
    virtual Public::Base::ErrorInfo stopQuery() = 0;
    QV_QUERY_CALLBACK_PAIR(Changed, const RecordInfos&)
    virtual CameraId cameraId() const = 0;
    virtual bool isQuerying() const { return false; }
    virtual bool isFinished() const = 0;
    virtual RecordInfos recordInfos() const = 0;
    virtual Public::Base::ErrorInfo setQueryRecordTime(uint64_t start, uint64_t stop) { return notSupported(start, stop); }
    virtual Public::Base::ErrorInfo resetQueryRecordTime(uint64_t start, uint64_t stop) { return notSupported(start, stop); }
    virtual bool checkQueryRecordSyncIngByTime(uint64_t time) const {
        (void)time;
        return false;
    }
    virtual std::vector<RecordTimeInfo> getQueryRecordErrorTimes() const { return {}; }
    virtual std::set<uint64_t> getQueryRecordDays() const { return {}; }
    // The default leaves both out-arguments unchanged.
    virtual Public::Base::ErrorInfo getRecordTimeRange(uint64_t& start, uint64_t& stop) const {
        return notSupported(start, stop);
    }

private:
    static Public::Base::ErrorInfo notSupported(uint64_t, uint64_t) { return Public::Base::ErrorInfo(-2); }
};

// Record hours of a camera.
class QVPROTOCOL_API CameraQueryRecordHourTime {
public:
    CameraQueryRecordHourTime() = default;
    CameraQueryRecordHourTime(const CameraQueryRecordHourTime&) = default;
    CameraQueryRecordHourTime& operator=(const CameraQueryRecordHourTime&) { return *this; }
    virtual ~CameraQueryRecordHourTime() = default;

    virtual Public::Base::ErrorInfo startQuery(const CameraId& camera, uint64_t startTime, uint64_t stopTime) = 0;
    virtual Public::Base::ErrorInfo stopQuery() = 0;
    virtual CameraId cameraId() const = 0;
    virtual std::set<uint64_t> recordHours() const = 0;
    virtual bool isQuerying() const { return false; }
    virtual bool isFinished() const = 0;
    virtual bool hasRecord(uint64_t hour) const = 0;
    virtual uint64_t startTime() const = 0;
    virtual uint64_t stopTime() const = 0;
};

// Extended record query; only a derived class can create one.
class QVPROTOCOL_API CameraQueryRecordExt {
public:
    CameraQueryRecordExt(const CameraQueryRecordExt&) = default;
    CameraQueryRecordExt& operator=(const CameraQueryRecordExt&) { return *this; }
    virtual ~CameraQueryRecordExt() = default;

    virtual Public::Base::ErrorInfo startQuery(const CameraId& camera, uint64_t startTime, uint64_t stopTime) = 0;
    virtual Public::Base::ErrorInfo stopQuery() = 0;
    virtual CameraId cameraId() const = 0;
    virtual bool isQuerying() const = 0;

protected:
    CameraQueryRecordExt() = default;
};

// Recordings of a whole system.
class QVPROTOCOL_API ISystemRecordQuery {
public:
    ISystemRecordQuery() = default;
    ISystemRecordQuery(const ISystemRecordQuery&) = default;
    ISystemRecordQuery(ISystemRecordQuery&&) = default;
    ISystemRecordQuery& operator=(const ISystemRecordQuery&) { return *this; }
    ISystemRecordQuery& operator=(ISystemRecordQuery&&) noexcept { return *this; }
    // Virtual, so an implementation may be destroyed through this interface.
    virtual ~ISystemRecordQuery() = default;

    virtual Public::Base::ErrorInfo startQuery(uint64_t startTime, uint64_t stopTime) = 0;
    virtual Public::Base::ErrorInfo stopQuery() = 0;
    virtual bool isQuerying() const = 0;
    virtual std::shared_ptr<CameraQueryRecord> cameraRecord(const CameraId& camera) = 0;
    virtual std::vector<CameraId> cameras() const = 0;
};

#undef QV_QUERY_CALLBACK_PAIR

}  // namespace Protocol
}  // namespace Quorvel
