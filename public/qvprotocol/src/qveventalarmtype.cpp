#include <cstdint>

#include "qvprotocol/qvevent.h"

namespace Quorvel {
namespace Protocol {
namespace {

// Status class of a catalogue row: always information, or by the caller's flag.
enum : uint8_t { ByFlag = 0, Information = 1 };

struct TriggerRow {
    int32_t code;
    const char* name;
    uint8_t source;  // QVProtoEventSourceType
    bool supported;
    uint8_t status;
};

constexpr TriggerRow kTriggers[] = {
    {100, "Motion Detection", 1, true, ByFlag},
    {101, "Audio Alarm", 1, true, ByFlag},
    {102, "External Input Alarm", 1, true, ByFlag},
    {110, "VCA - Region Entrance", 1, true, ByFlag},
    {111, "VCA - Region Exiting", 1, true, ByFlag},
    {112, "VCA - Advanced Motion Detection", 1, true, ByFlag},
    {113, "VCA - Tamper Detection", 1, true, ByFlag},
    {114, "VCA - Line Crossing", 1, true, ByFlag},
    {115, "VCA - Loitering", 1, true, ByFlag},
    {116, "VCA - Human Detection", 1, true, ByFlag},
    {117, "VCA - Object Left", 1, true, ByFlag},
    {118, "VCA - Object Removed", 1, true, ByFlag},
    {130, "People Counting", 1, true, ByFlag},
    {131, "People Counting - Regional", 1, true, ByFlag},
    {141, "VCA - Intrusion Detection", 1, true, ByFlag},
    {142, "Traffic Violation - No Plates", 1, true, ByFlag},
    {143, "Traffic Violation - Speed Monitoring", 1, true, ByFlag},
    {200, "Analytics - Motion Detection", 1, true, ByFlag},
    {201, "Analytics - Region Entrance", 1, true, ByFlag},
    {202, "Analytics - Region Exiting", 1, true, ByFlag},
    {203, "Analytics - Line Crossing", 1, true, ByFlag},
    {204, "Analytics - Loitering", 1, true, ByFlag},
    {220, "Analytics - Cross Line People Counting", 1, true, ByFlag},
    {221, "Analytics - Group People Counting", 1, false, ByFlag},
    {222, "Analytics - Regional People Counting", 1, true, ByFlag},
    {223, "ANPR - Vehicle Detection", 1, true, ByFlag},
    {224, "ANPR - Visitor Detection", 1, true, ByFlag},
    {225, "ANPR - Speed Detection", 1, true, ByFlag},
    {226, "ANPR - Congestion Detection", 1, true, ByFlag},
    {227, "ANPR - Retrograde Detection", 1, true, ByFlag},
    {300, "Video Loss", 1, false, ByFlag},
    {311, "Video Packet - Lost", 1, false, ByFlag},
    {312, "Video Packet - Resumed", 1, false, ByFlag},
    {313, "Camera Offline", 1, false, ByFlag},
    {314, "Low Battery", 1, false, ByFlag},
    {315, "Network Data Overuse", 1, false, ByFlag},
    {400, "Export/Backup Finished", 0, false, Information},
    {411, "User - Expired", 0, false, Information},
    {412, "User - Near Expiration", 0, false, Information},
    {413, "User - Login Succeeded", 0, false, Information},
    {414, "User - Login Failed", 0, false, Information},
    {415, "User - Logout", 0, false, Information},
    {500, "Record Failure", 1, false, ByFlag},
    {521, "Storage - Disk Full", 0, false, Information},
    {522, "Storage - Disk Load Too High", 0, false, Information},
    {523, "Storage - Disk Failure", 0, false, Information},
    {531, "Server - Start", 0, false, Information},
    {532, "Server - Offline", 0, false, Information},
    {533, "Server - Conflict", 0, false, Information},
    {541, "Failover - Start", 0, false, Information},
    {542, "Failover - Stop", 0, false, Information},
    {543, "LDAP Server - Start", 0, false, Information},
    {544, "LDAP Server - Offline", 0, false, Information},
    {600, "Third Party Connect - Access Control", 3, true, ByFlag},
    {700, "IoT - Occupancy", 2, true, ByFlag},
    {701, "IoT - Door Sensor", 2, true, ByFlag},
    {702, "IoT - Smoke Detector", 2, true, ByFlag},
    {703, "IoT - Electronic Switch", 2, true, ByFlag},
    {704, "IoT - Smart Button", 2, true, ByFlag},
    {705, "IoT - People Counting", 2, true, ByFlag},
    {800, "Behavior - Fall Detection", 1, true, ByFlag},
    {820, "Face Recognition", 1, true, ByFlag},
    {1000, "HTTP(S) Event", 0, false, ByFlag},
    {1001, "Client Trigger", 1, true, ByFlag},
    {1002, "Timer Event", 0, false, ByFlag},
    {8000, "ANR", 0, false, Information},
    {8001, "", 0, false, Information},
};

// Codes 9000 to 9009 have no name and are information.
constexpr int32_t kInformationRangeFirst = 9000;
constexpr int32_t kInformationRangeLast = 9009;

// A camera's own alarm type and the trigger it raises.
struct AlarmRow {
    int32_t alarmType;
    int32_t trigger;
};

constexpr AlarmRow kAlarmTriggers[] = {
    {2, 100},     {4, 102},     {5, 102},     {6, 101},     {1000, 110},  {1001, 111},
    {1002, 112},  {1003, 113},  {1004, 114},  {1005, 115},  {1006, 116},  {1007, 130},
    {1008, 117},  {1009, 118},  {1010, 131},  {2000, 201},  {2001, 202},  {2002, 200},
    {2004, 203},  {2005, 204},  {2007, 220},  {2010, 222},
};

const TriggerRow* findTrigger(int32_t code) {
    for (const TriggerRow& row : kTriggers)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

std::string EventAlarmType::getEventTriggerTypeStr(QVProtoEventTrigger trigger) {
    const TriggerRow* row = findTrigger(trigger);
    return row != nullptr ? row->name : "";
}

QVProtoEventSourceType EventAlarmType::getEventTriggerSourceType(QVProtoEventTrigger trigger) {
    const TriggerRow* row = findTrigger(trigger);
    return static_cast<QVProtoEventSourceType>(row != nullptr ? row->source : 0);
}

bool EventAlarmType::checkEventAlarmSupport(QVProtoEventTrigger trigger) {
    const TriggerRow* row = findTrigger(trigger);
    return row != nullptr && row->supported;
}

QVProtoEventInfoStatus EventAlarmType::getEventTriggerStatusType(QVProtoEventTrigger trigger,
                                                                 const QVProtoEventImageInfos& images, bool flag) {
    const TriggerRow* row = findTrigger(trigger);
    const bool information = (row != nullptr && row->status == Information) ||
                             (trigger >= kInformationRangeFirst && trigger <= kInformationRangeLast);
    int32_t status = 0;
    if (information)
        status = 1;
    else if (!flag)
        status = 2;
    else if (trigger == 221 && images.infos.empty())
        status = 3;
    return static_cast<QVProtoEventInfoStatus>(status);
}

QVProtoEventTrigger EventAlarmType::eventAlarmToTrigger(QVProtoCameraAlarmType type) {
    for (const AlarmRow& row : kAlarmTriggers)
        if (row.alarmType == type) return static_cast<QVProtoEventTrigger>(row.trigger);
    return static_cast<QVProtoEventTrigger>(0);
}

QVProtoEventSourceType EventAlarmType::getEventActionSourceType(QVProtoEventAction action) {
    switch (static_cast<int32_t>(action)) {
        case 1: case 2: case 3: case 4: case 5: case 7: case 19:
            return static_cast<QVProtoEventSourceType>(1);
        case 18:
            return static_cast<QVProtoEventSourceType>(2);
        default:
            return static_cast<QVProtoEventSourceType>(0);
    }
}

}  // namespace Protocol
}  // namespace Quorvel
