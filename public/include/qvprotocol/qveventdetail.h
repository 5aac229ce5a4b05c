#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotoevent.pb.h"
#include "qvprotocol/qvprotoeventdetail.pb.h"

namespace Quorvel {
namespace Protocol {

// Inputs of 2^31 bytes or more are never decoded as a detail.
constexpr uint64_t kMaxDetailBytes = (uint64_t(1) << 31) - 1;

// A record of type R copied from `record` when it is an R, or decoded from `bytes` when `record` is
// null; empty when neither gives a complete record, or when there is no memory for it. A record of
// another type is not replaced by the bytes.
template <typename R>
std::shared_ptr<R> makeDetail(const QVPacket* record, const Public::Base::SharedBuffer& bytes) {
    try {
        if (record != nullptr) {
            const R* typed = dynamic_cast<const R*>(record);
            return typed != nullptr ? std::make_shared<R>(*typed) : std::shared_ptr<R>();
        }
        if (bytes.size() > kMaxDetailBytes) return std::shared_ptr<R>();
        R decoded;
        if (!QVPacket::parseFromPtr(bytes.empty() ? nullptr : bytes.buf(), bytes.size(), decoded, false))
            return std::shared_ptr<R>();
        return std::make_shared<R>(std::move(decoded));
    } catch (const std::exception&) {
        return std::shared_ptr<R>();  // no room for the record
    }
}

// The held detail as an R, sharing its ownership; empty when it is empty or of another type.
template <typename R>
std::shared_ptr<R> getDetail(const std::shared_ptr<QVPacket>& held) {
    return std::dynamic_pointer_cast<R>(held);
}

// The detail record of an event's trigger code, from a record (may be null) or its bytes; empty for a
// code without a record and when no record could be made.
QVPROTOCOL_API std::shared_ptr<QVPacket> createEventDetail(QVProtoEventTrigger trigger, const QVPacket* record,
                                                           const Public::Base::SharedBuffer& bytes);
// The detail record of an executed action's code (1 to 19), decoded from its bytes.
QVPROTOCOL_API std::shared_ptr<QVPacket> createActionDetail(QVProtoEventAction action,
                                                            const Public::Base::SharedBuffer& bytes);

// Records that get a named builder and accessor.
#define QVPROTOCOL_EVENT_DETAIL_RECORDS(X)                                                                    \
    X(EventAlarmDetail) X(EventExternInputDetail) X(EventCrossLineDetail) X(EventPeopleCountDetail)           \
    X(EventRegionPeopleDetail) X(EventGroupPeopleDetail) X(EventTrafficVioSpeedMonitorDetail)                 \
    X(EventAnprVehilcleDetail) X(EventAnprDetail) X(EventAnprSpeedDetail) X(EventAnprCongestionDetail)        \
    X(EventAnprRetrogradeDetail) X(EventVideoLossDetail) X(EventVideoPacketLostDetail)                        \
    X(EventConnecIssueDetail) X(EventLowBatteryDetail) X(EventNetDataOveruseDetail) X(EventExportDetail)      \
    X(EventUserDetail) X(EventUserNearExpiredDetail) X(EventUserLoginFailedDetail)                            \
    X(EventRecordFailureDetail) X(EventVolumeDetail) X(EventServerDetail) X(EventFailoverDetail)              \
    X(EventLdapServerDetail) X(EventThirdPartyAccessDetail) X(EventIotOccupancyDetail)                        \
    X(EventIotDoorSensorDetail) X(EventIotSmokeDetectorDetail) X(EventIotElectronicSwitchDetail)              \
    X(EventIotSmartButtonDetail) X(EventIotPeopleCountDetail) X(AlboxDetectionDetail)                         \
    X(AlboxFaceCompareDetail) X(EventHttpEventDetail) X(EventClientTriggerDetail) X(EventAnrDetail)           \
    X(EventTimeSyncDetail)

// Action records: their builders decode the bytes and ignore the record pointer.
#define QVPROTOCOL_ACTION_DETAIL_RECORDS(X)                                                                   \
    X(ActionCameraAddTagDetail) X(ActionCameraOutputDetail) X(ActionCameraPresetDetail)                       \
    X(ActionPlayAudioDetail) X(ActionSendEmailDetail) X(ActionShowLiveNoticeDetail) X(EventIotControlDetail)

#define QVPROTOCOL_DETAIL_MAKER(Name)                                                                         \
    inline std::shared_ptr<QVProto##Name> make##Name(const QVPacket* record,                                  \
                                                     const Public::Base::SharedBuffer& bytes) {               \
        return makeDetail<QVProto##Name>(record, bytes);                                                      \
    }
#define QVPROTOCOL_ACTION_MAKER(Name)                                                                         \
    inline std::shared_ptr<QVProto##Name> make##Name(const QVPacket*, const Public::Base::SharedBuffer& bytes) { \
        return makeDetail<QVProto##Name>(nullptr, bytes);                                                     \
    }
#define QVPROTOCOL_DETAIL_GETTER(Name)                                                                        \
    inline std::shared_ptr<QVProto##Name> get##Name(const std::shared_ptr<QVPacket>& held) {                  \
        return getDetail<QVProto##Name>(held);                                                                \
    }

QVPROTOCOL_EVENT_DETAIL_RECORDS(QVPROTOCOL_DETAIL_MAKER)
QVPROTOCOL_EVENT_DETAIL_RECORDS(QVPROTOCOL_DETAIL_GETTER)
QVPROTOCOL_ACTION_DETAIL_RECORDS(QVPROTOCOL_ACTION_MAKER)
QVPROTOCOL_DETAIL_GETTER(ActionSendEmailDetail)
QVPROTOCOL_DETAIL_GETTER(EventIotControlDetail)

#undef QVPROTOCOL_DETAIL_MAKER
#undef QVPROTOCOL_ACTION_MAKER
#undef QVPROTOCOL_DETAIL_GETTER

}  // namespace Protocol
}  // namespace Quorvel
