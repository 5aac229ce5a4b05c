#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Function.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotoevent.pb.h"
#include "qvprotocol/qvprotoeventdetail.pb.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "qvprotocol/qvprotosmartanalysis.pb.h"
#include "qvprotocol/qvprotouser.pb.h"
#include "qvprotocol/qvtypes.h"

namespace Quorvel {
namespace Protocol {

// Fixed facts about trigger and action codes.
struct QVPROTOCOL_API EventAlarmType {
    // English display name of a trigger, "" for a code without one.
    static std::string getEventTriggerTypeStr(QVProtoEventTrigger trigger);
    // Kind of source that raises a trigger.
    static QVProtoEventSourceType getEventTriggerSourceType(QVProtoEventTrigger trigger);
    // Whether the trigger is one of the camera, sensor, access-control and client-trigger codes.
    static bool checkEventAlarmSupport(QVProtoEventTrigger trigger);
    // Status class of an event record: 1 information, else 2 without the flag, 3 for group counting
    // without images, 0 otherwise.
    static QVProtoEventInfoStatus getEventTriggerStatusType(QVProtoEventTrigger trigger,
                                                            const QVProtoEventImageInfos& images, bool flag);
    // Trigger of a camera's own alarm type, 0 for a type without one.
    static QVProtoEventTrigger eventAlarmToTrigger(QVProtoCameraAlarmType type);
    // Kind of the target of an action.
    static QVProtoEventSourceType getEventActionSourceType(QVProtoEventAction action);
};

// One event occurrence turned into display texts: construct it from the trigger and the detail,
// parse, then read the texts and identities.
class QVPROTOCOL_API QVEvent {
public:
    using Translate = Public::Base::Function<std::string(const std::string&)>;
    using ErrorText = Public::Base::Function<std::string(unsigned int)>;

    // An event whose detail record finds no memory holds none, as for bytes that do not parse.
    QVEvent(QVProtoEventTrigger trigger, const QVPacket* detail);
    QVEvent(QVProtoEventTrigger trigger, const Public::Base::SharedBuffer& detail);
    // Copies hold their own detail and state; their texts are built from the copy. A copy throws
    // std::bad_alloc when there is no memory for the detail.
    QVEvent(const QVEvent& other);
    QVEvent& operator=(const QVEvent& other);
    ~QVEvent();

    // Takes the callables and fills the source, identities and detail formatter of the trigger.
    // False when the trigger needs a detail and the event holds none of the right type, or when
    // there is no memory for the work; nothing is thrown.
    bool parse(const Translate& translate, const ErrorText& errorText);

    // Triggers a role may use; `all` is set when the role may use every trigger.
    static std::vector<QVProtoEventTrigger> getSupportTriggersByRoleType(QVProtoUserRoleType role, bool& all);

    std::string getEventTypeString();
    std::string getDetailString();
    std::string getSource();
    CameraId getCameraId();
    const IOTSensorId& getSensorId();
    const QVProtoCameraInfo& getCameraInfo();
    const QVProtoEventUserDetail& getUserDetail();
    const QVProtoEventServerDetail& getServerDetail();
    const Public::Base::SharedBuffer& getExtendParam();
    QVProtoEventSourceType getSourceType();
    // Base64 of the detail's styled JSON text; empty when there is no memory for it (nothing is
    // thrown).
    std::string getBase64JsonSource();

    struct EventObjInternal;

private:
    std::unique_ptr<EventObjInternal> internal_;
};

// One executed rule action turned into a target text and a result text.
class QVPROTOCOL_API QVAction {
public:
    using Translate = Public::Base::Function<std::string(const std::string&)>;

    // As for QVEvent: no detail when it finds no memory; a copy throws instead.
    QVAction(QVProtoEventAction action, const Public::Base::SharedBuffer& detail);
    QVAction(const QVAction& other);
    QVAction& operator=(const QVAction& other);
    ~QVAction();

    // True when the action's detail record was present; false, too, when there is no memory for
    // the work (nothing is thrown).
    bool parse(const Translate& translate);

    std::string getTarget();
    std::string getDetailString();
    const CameraId& getCameraId();
    const IOTSensorId& getSensorId();
    const QVProtoIotSensorType& getSensorType();
    const QVProtoEventUserDetail& getUserDetail();
    const QVProtoEventServerDetail& getServerDetail();

    struct ActionObjInternal;

private:
    std::unique_ptr<ActionObjInternal> internal_;
};

}  // namespace Protocol
}  // namespace Quorvel
