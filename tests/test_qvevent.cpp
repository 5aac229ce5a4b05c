/*
 * Checks with GoogleTest how a numeric trigger or action code plus a detail record becomes display
 * text, a source, copied identities and JSON. Table rows build a record, hand it or its serialized
 * bytes to a QVEvent or QVAction, call parse, and compare what the getters return. The order
 * matters: parse takes over the callables and copies the identities, and the getters then build
 * their texts from them. A recording translator shows which fixed texts are asked for and in what
 * sequence. Event text tests run under a fixture that replaces the shared OEM info for the length
 * of a test; the catalogue, factory and action tests do without it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Base64.h"
#include "Base/JsonValue.h"
#include "Base/OEMInfo.h"
#include "qveventtext.h"
#include "qvprotocol/qvevent.h"
#include "qvprotocol/qveventdetail.h"
#include "qvprotocol/qvprotoiot.pb.h"
#include "tzguard.h"

using namespace Quorvel::Protocol;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// The expected texts of the number plate rows begin with these six bytes, directly before the
// bracketed plate. A row that leaves them out fails even if the rest of its text matches.
const std::string kMarks = "\xE2\x80\x8E\xE2\x80\x8F";

// Passes a default-constructed Translate. The expected strings show what that means for the
// formatters: fixed texts come out as written, with their placeholders filled in.
QVEvent::Translate noTranslate() { return QVEvent::Translate(); }

// A translator that marks what it translated and remembers each call.
struct Recorder {
    // Shared ownership lets the callable and its copies append to one list, and the list outlives
    // the Recorder as long as a callable still holds it. That matters once an event stores the
    // translator or is itself copied.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    QVEvent::Translate fn() const {
        // A copy of the pointer is captured, not this, so the callable stays valid after the
        // Recorder is gone. It is also why a const method can hand out something that adds to the
        // log.
        auto log = calls;
        return QVEvent::Translate([log](const std::string& text) {
            log->push_back(text);
            // The brackets make the extent of each translated piece visible in the final string.
            // "#<Region>2" says that the word was translated and the number was added afterwards,
            // outside the translation.
            return "<" + text + ">";
        });
    }
};

QVProtoCameraInfo camera(const std::string& name = "Cam", const std::string& addr = "10.0.0.5") {
    QVProtoCameraInfo info;
    info.id.deviceId = 7;
    info.id.channelId = 2;
    info.name = name;
    info.addr = addr;
    return info;
}

QVProtoEventUserDetail user(const std::string& name, const std::string& addr = "10.0.0.7") {
    QVProtoEventUserDetail u;
    u.userId = "u1";
    u.userName = name;
    u.clientAddr = addr;
    return u;
}

QVProtoEventServerDetail server(const std::string& name = "NVR-1", const std::string& addr = "10.0.0.2") {
    QVProtoEventServerDetail s;
    s.serverId = "s1";
    s.serverName = name;
    s.serverAddr = addr;
    return s;
}

// The name and euiId end up in the source text "Hall(eui9)". The gateway id is not displayed
// there, so it is covered by the comparisons of getSensorId with {"gw", "eui9"}.
QVProtoSensorInfo sensor() {
    QVProtoSensorInfo s;
    s.sensorId.gatewayId = "gw";
    s.sensorId.euiId = "eui9";
    s.name = "Hall";
    return s;
}

// One record type serves several triggers that read the index differently. Trigger 100 prints it
// as it is and drops the region for 0, so 3 gives "#Region3"; triggers 110, 117 and 201 add one,
// so index 0 gives "#Region1".
QVProtoEventAlarmDetail makeAlarm(uint32_t index, int32_t objectType = 0, int32_t status = 0) {
    QVProtoEventAlarmDetail d;
    d.cameraInfo = camera();
    d.index = index;
    d.objectType = objectType;
    d.hanppenStatus = status;
    return d;
}

// The kind is a plain integer cast to the enum, so rows can also use kinds that have no label of
// their own. Mind the argument order: the threshold comes before the value, while the text prints
// the value first, so counter(1, 10, 12) reads "(12>10)".
QVProtoEventPeopleCountValue counter(int32_t kind, uint32_t threshold, uint32_t value) {
    QVProtoEventPeopleCountValue v;
    v.peopleCountType = static_cast<QVProtoEventPeopleCountType>(kind);
    v.threshold = threshold;
    v.value = value;
    return v;
}

// The mode selects the closing words. The rows with modes 0 and 1 end in "detected by camera.",
// and those with mode 3 name a different detector.
QVProtoEventAnprDetail anpr(uint32_t regionNo, int32_t mode = 0) {
    QVProtoEventAnprDetail d;
    d.cameraInfo = camera();
    d.plate = "AB123";
    d.regionNo = regionNo;
    d.analyticsMode = mode;
    return d;
}

// Builds a record of type R and hands it back as a base pointer, so that rows with different
// record types fit in one table. R has to be named by the caller because nothing in the arguments
// reveals it, while a generic lambda can take its parameter as auto& and still reach the fields of
// R.
template <typename R, typename F>
std::shared_ptr<QVPacket> rec(F fill) {
    auto r = std::make_shared<R>();
    fill(*r);
    return r;
}

// Tables hold raw integers so that they can include codes outside the catalogue, such as 12345;
// the cast happens here and in act just before the call.
QVProtoEventTrigger trig(int32_t code) { return static_cast<QVProtoEventTrigger>(code); }
QVProtoEventAction act(int32_t code) { return static_cast<QVProtoEventAction>(code); }

// Analytics and connection texts end in the OEM name, which is state shared by the whole process.
// Fixing it to "Acme" makes "detected by Acme." a stable expectation whatever name was set before.
class OemName : public ::testing::Test {
protected:
    // The current info must be saved before it is overwritten; the other way round, TearDown would
    // put "Acme" back and the name would leak into later tests.
    void SetUp() override {
        saved_ = Public::Base::OEMInfo::getOemInfo();
        Public::Base::OEMDefine fixed;
        fixed.oemName = "Acme";
        Public::Base::OEMInfo::setOemInfo(fixed);
    }
    // GoogleTest runs this after the test body even when an ASSERT has left the body early, so the
    // saved info is restored on failure as well.
    void TearDown() override { Public::Base::OEMInfo::setOemInfo(saved_); }
    Public::Base::OEMDefine saved_;
};

// The detail is a factory function and not a finished record, so the loop builds a fresh one for
// the row it is checking. The field what appears just in the failure message.
struct TextCase {
    const char* what;
    int32_t trigger;
    std::function<std::shared_ptr<QVPacket>()> detail;
    std::string expected;
};

// Runs the usual sequence of construct, parse and read. A failed parse is reported through
// EXPECT_TRUE but does not stop the function, so the caller still gets a string to compare. Do not
// use it for rows where parse should return false; those build their event by hand.
std::string detailText(int32_t trigger, const QVPacket* detail, const QVEvent::Translate& tr = noTranslate(),
                       const QVEvent::ErrorText& err = QVEvent::ErrorText()) {
    QVEvent event(trig(trigger), detail);
    EXPECT_TRUE(event.parse(tr, err));
    return event.getDetailString();
}

}  // namespace

using EventTexts = OemName;

TEST_F(EventTexts, DetailTextsOfEachFormatter) {
    using SW = QVProtoEventIotElectronicSwitchDetail;
    // Strings are compared character for character, with spaces, commas and "\r\n" included. Rows
    // come in pairs where a branch matters, for example equal against exceeded. Switch indexes are
    // printed plus one in 32 bits, so {0, 2, 4294967295} becomes "#1,#3,#0". States without a
    // sentence, such as door state 3, give an empty string while parse still succeeds.
    const std::vector<TextCase> cases = {
        {"motion region", 100, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(3)); },
         "#Region3,detected by camera."},
        {"motion no region", 100, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(0, 2)); },
         "Detected by camera."},
        {"motion top index", 100, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(4294967295u)); },
         "#Region4294967295,detected by camera."},
        {"vca human", 110, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(0, 1)); },
         "#Region1,object type(Human), detected by camera."},
        {"vca no object type", 117, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(2)); },
         "#Region3,Detected by camera."},
        {"analytics vehicle", 201, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(1, 2)); },
         "#Region2,object type(Vehicle), detected by Acme."},
        {"loitering camera", 115, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(0, 0)); },
         "#Region1,object type(Unknown), detected by camera."},
        {"tamper", 113, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(5)); }, "Detected by camera."},
        {"input", 102,
         [] { return rec<QVProtoEventExternInputDetail>([](auto& d) { d.alarmDetail = makeAlarm(0); d.inputId = 2; }); },
         "#Input ID2, detected by camera."},
        {"line", 114,
         [] { return rec<QVProtoEventCrossLineDetail>([](auto& d) { d.alarmDetail = makeAlarm(0); d.lineNo = 1; }); },
         "#Line1, object type(Unknown), detected by camera."},
        {"people counting", 130,
         [] {
             // Four counters cover the ways an entry can print. Kinds 1 and 2 get the labels In
             // and Out, kind 5 prints its numbers without a label, and the entry whose value
             // equals its threshold of 5 leaves nothing behind. The parts follow each other
             // without a separator.
             return rec<QVProtoEventPeopleCountDetail>([](auto& d) {
                 d.alarmDetail = makeAlarm(0);
                 d.values = {counter(1, 10, 12), counter(2, 10, 11), counter(3, 5, 5), counter(5, 0, 1)};
             });
         },
         "#Line1,#In(12>10)#Out(11>10)#(1>0), detected by camera."},
        {"people counting analytics", 220,
         [] { return rec<QVProtoEventPeopleCountDetail>([](auto& d) { d.alarmDetail = makeAlarm(0); }); },
         "#Line1,, detected by Acme."},
        {"regional both", 131,
         [] {
             // Both conditions show here. A stay of 2 against a configured 5 is reported as the
             // minimum with "2<5", and 90 against 60 as the length of stay with "90>60". The
             // translator table has the opposite case, where 9 against 5 turns into the maximum.
             return rec<QVProtoEventRegionPeopleDetail>([](auto& d) {
                 d.alarmDetail = makeAlarm(0);
                 d.regionNo = 2;
                 d.stayNum = 2;
                 d.stayConfigNum = 5;
                 d.stayMaxTime = 90;
                 d.stayMaxConfigTime = 60;
             });
         },
         "#Region2, #Min. People Stay(2<5), #Max. Length of Stay(90>60), detected by camera."},
        {"group", 221,
         [] {
             // The group text puts ">" between the two counts without regard to which is larger: a
             // count of 1 with a configured 3 prints "(1>3)". The regional text above does switch
             // its sign.
             return rec<QVProtoEventGroupPeopleDetail>([](auto& d) {
                 d.cameraInfo = camera();
                 d.groupName = "Lobby";
                 d.stayCount = 1;
                 d.stayConfigCount = 3;
             });
         },
         "[Lobby], #People Stay(1>3), detected by Acme."},
        {"face", 820,
         [] {
             // A named person prints as name and number, then the groups joined by ";" behind a
             // single "#", then the department. The row after this one leaves the person fields
             // empty and gets "Stranger" without groups or department.
             return rec<QVProtoAlboxFaceCompareDetail>([](auto& d) {
                 d.cameraInfo = camera();
                 d.personName = "Ann";
                 d.personNo = "0042";
                 d.departmentName = "Sales";
                 d.values.resize(2);
                 d.values[0].name = "Staff";
                 d.values[1].name = "VIP";
             });
         },
         "Ann[0042], #Staff;VIP, #Sales, detected by AI Box."},
        {"stranger", 820, [] { return rec<QVProtoAlboxFaceCompareDetail>([](auto& d) { d.cameraInfo = camera(); }); },
         "Stranger, detected by AI Box."},
        {"anpr vehicle", 223,
         [] {
             // Plate groups are joined by "; " with a space, unlike the face groups, which use a
             // bare ";". With no groups at all the "#" and its comma still print, as a row of the
             // translator table shows.
             return rec<QVProtoEventAnprVehilcleDetail>([](auto& d) {
                 d.anprDetail = anpr(2);
                 d.groupInfos.resize(2);
                 d.groupInfos[0].groupName = "Black";
                 d.groupInfos[1].groupName = "Staff";
             });
         },
         kMarks + "[AB123], #Black; Staff, #Region2, detected by camera."},
        {"anpr visitor carmen", 224, [] { return std::make_shared<QVProtoEventAnprDetail>(anpr(0, 3)); },
         kMarks + "[AB123], detected by Carmen Go."},
        {"anpr speed equal", 225,
         [] { return rec<QVProtoEventAnprSpeedDetail>([](auto& d) { d.anprDetail = anpr(0, 1); d.value = d.threshold = 5; }); },
         kMarks + "[AB123], , #Region0, detected by camera."},
        {"anpr speed over", 225,
         [] {
             // A speed of 80 over a limit of 60 fills the middle part. In the row before, value
             // and threshold are both 5, so that part is empty but its comma stays, which gives
             // "[AB123], , #Region0".
             return rec<QVProtoEventAnprSpeedDetail>([](auto& d) { d.anprDetail = anpr(1); d.value = 80; d.threshold = 60; });
         },
         kMarks + "[AB123], #Max. Speed Limit(80km/h>60km/h), #Region1, detected by camera."},
        {"congestion no status", 226,
         [] { return rec<QVProtoEventAnprCongestionDetail>([](auto& d) { d.cameraInfo = camera(); }); },
         "Vehice Capacity, detected by camera."},
        {"congestion start", 226,
         [] {
             // With status 1 and 35 over 30 the numbers are printed behind a leading "#". The
             // preceding row leaves these fields at their defaults and gets the bare words, with
             // neither "#" nor numbers.
             return rec<QVProtoEventAnprCongestionDetail>(
                 [](auto& d) { d.cameraInfo = camera(); d.hanppenStatus = 1; d.value = 35; d.threshold = 30; });
         },
         "#Vehice Capacity(35>30), detected by camera."},
        {"retrograde", 227,
         [] { return rec<QVProtoEventAnprRetrogradeDetail>([](auto& d) { d.anprDetail = anpr(1); d.direction = 2; }); },
         kMarks + "[AB123], #Retrograde Direction(Away), #Region1, detected by camera."},
        {"retrograde unknown", 227,
         [] { return rec<QVProtoEventAnprRetrogradeDetail>([](auto& d) { d.anprDetail = anpr(0); }); },
         kMarks + "[AB123], #Retrograde Direction(Retrograde Direction), #Region0, detected by camera."},
        {"no plates", 142, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(0)); },
         "No Plates(Region 0), detected by camera."},
        {"speed monitoring", 143,
         [] {
             // The speeds print as ":80>60" because they differ. When both are left at their
             // default, as in the next row, the text stops at "Speed" and even the colon is
             // missing.
             return rec<QVProtoEventTrafficVioSpeedMonitorDetail>([](auto& d) {
                 d.cameraInfo = camera();
                 d.regionNo = 1;
                 d.vehicleType = "Car";
                 d.speed = 80;
                 d.speedThreshold = 60;
             });
         },
         "Region:1, Vehicle Type:Car,Speed:80>60,detected by camera."},
        {"speed monitoring equal", 143,
         [] { return rec<QVProtoEventTrafficVioSpeedMonitorDetail>([](auto& d) { d.cameraInfo = camera(); }); },
         "Region:0, Vehicle Type:,Speed,detected by camera."},
        {"video loss", 300,
         [] { return rec<QVProtoEventVideoLossDetail>([](auto& d) { d.connectIssueDetail.cameraInfo = camera(); }); },
         "Video Loss(Trigger Condition:Instant), detected by Acme."},
        {"packet lost", 311,
         [] {
             // A minimum duration of 5 gives "5 second(s)" as the trigger condition. The video
             // loss row leaves its duration unset and gets "Instant" in the same place.
             return rec<QVProtoEventVideoPacketLostDetail>([](auto& d) {
                 d.connectIssueDetail.cameraInfo = camera();
                 d.lostRate = 30;
                 d.minDuration = 5;
             });
         },
         "Video Packet Lost 30% (Trigger Condition:5 second(s)), detected by Acme."},
        {"packet resumed", 312, [] { return rec<QVProtoEventConnecIssueDetail>([](auto& d) { d.cameraInfo = camera(); }); },
         "Video Packets have been received normally in last 1 minute."},
        {"offline", 313, [] { return rec<QVProtoEventConnecIssueDetail>([](auto& d) { d.cameraInfo = camera(); }); },
         "Detected by Acme"},
        {"battery", 314, [] { return rec<QVProtoEventLowBatteryDetail>([](auto& d) { d.battery = "15%"; }); },
         "Low Battery(Remain 15%), detected by camera."},
        {"data overuse", 315,
         [] {
             // Plan, total and used amounts are strings in the record and go into the sentence
             // unchanged, so the units come from the data and not from the formatter.
             return rec<QVProtoEventNetDataOveruseDetail>(
                 [](auto& d) { d.planType = "Monthly"; d.dataPlan = "10GB"; d.dataUsage = "12GB"; });
         },
         "Network Data Overuse(Plan type:Monthly, total:10GB, used:12GB), detected by camera."},
        {"fall", 800, [] { return rec<QVProtoAlboxDetectionDetail>([](auto& d) { d.cameraInfo = camera(); }); },
         "Detected by AI Box."},
        {"export", 400,
         [] { return rec<QVProtoEventExportDetail>([](auto& d) { d.userDetail = user("operator1"); d.exportType = 1; }); },
         "User[operator1] export/backup finished(Playback) at 10.0.0.7."},
        {"export unknown page", 400,
         [] { return rec<QVProtoEventExportDetail>([](auto& d) { d.userDetail = user("operator1"); d.exportType = -3; }); },
         "User[operator1] export/backup finished() at 10.0.0.7."},
        {"expired", 411, [] { return std::make_shared<QVProtoEventUserDetail>(user("bob")); }, "User[bob] has Expired."},
        {"near expiry", 412,
         [] { return rec<QVProtoEventUserNearExpiredDetail>([](auto& d) { d.userDetail = user("operator1"); d.days = 1; }); },
         "User[operator1] will expire in 1 days."},
        {"login", 413, [] { return std::make_shared<QVProtoEventUserDetail>(user("bob")); },
         "User[bob] login succeeded at 10.0.0.7."},
        {"login failed", 414,
         [] { return rec<QVProtoEventUserLoginFailedDetail>([](auto& d) { d.userDetail = user("operator1"); }); },
         "User[operator1] login failed(total 0 times)."},
        {"logout", 415, [] { return std::make_shared<QVProtoEventUserDetail>(user("")); }, "User[] logout."},
        {"record failure", 500,
         [] {
             // A stream is named when its error code is not zero, whatever the sign: -1 names the
             // primary stream and 3 the secondary one. With both at their default the text starts
             // directly with ":".
             return rec<QVProtoEventRecordFailureDetail>([](auto& d) {
                 d.cameraInfo = camera();
                 d.serverDetail = server();
                 d.mainStreamStatus.errcode = -1;
                 d.subStreamStatus.errcode = 3;
             });
         },
         "[Primary Stream][Secondary Stream]:Recording failed on server \"NVR-1(10.0.0.2)\"."},
        {"record failure no stream", 500,
         [] { return rec<QVProtoEventRecordFailureDetail>([](auto& d) { d.cameraInfo = camera(); d.serverDetail = server(); }); },
         ":Recording failed on server \"NVR-1(10.0.0.2)\"."},
        {"disk full", 521,
         [] { return rec<QVProtoEventVolumeDetail>([](auto& d) { d.serverDetail = server(); d.volumeName = "D:"; }); },
         "Disk D: is full on server \"NVR-1(10.0.0.2)\"."},
        {"disk load", 522, [] { return rec<QVProtoEventVolumeDetail>([](auto& d) { d.serverDetail = server(); }); },
         "Disk  is working with high load on server \"NVR-1(10.0.0.2)\"."},
        {"disk failure", 523, [] { return rec<QVProtoEventVolumeDetail>([](auto& d) { d.volumeName = "E:"; }); },
         "Disk E: is not available on server \"()\"."},
        {"server start", 531, [] { return std::make_shared<QVProtoEventServerDetail>(); }, "Server () has started."},
        {"server offline", 532, [] { return std::make_shared<QVProtoEventServerDetail>(server()); },
         "Server NVR-1(10.0.0.2) is offline."},
        {"server conflict", 533, [] { return std::make_shared<QVProtoEventServerDetail>(server()); },
         "Server NVR-1(10.0.0.2) has IP conflict with other device in network."},
        {"failover", 541,
         [] {
             // Master and slave are printed on lines of their own, separated by "\r\n". The stop
             // row leaves the slave unset and keeps its line as "Slave:()", so the layout does not
             // depend on the data.
             return rec<QVProtoEventFailoverDetail>(
                 [](auto& d) { d.masterServerDetail = server(); d.slaveServerDetail = server("NVR-2", "10.0.0.3"); });
         },
         "Master:NVR-1(10.0.0.2)\r\nSlave:NVR-2(10.0.0.3)\r\nFailover started."},
        {"failover stop", 542, [] { return rec<QVProtoEventFailoverDetail>([](auto& d) { d.masterServerDetail = server(); }); },
         "Master:NVR-1(10.0.0.2)\r\nSlave:()\r\nFailover finished."},
        {"ldap", 544,
         [] { return rec<QVProtoEventLdapServerDetail>([](auto& d) { d.name = "dir1"; d.addr = "10.0.0.9"; }); },
         "LDAP Server dir1(10.0.0.9) is offline."},
        {"ldap start", 543,
         [] { return rec<QVProtoEventLdapServerDetail>([](auto& d) { d.name = "dir1"; d.addr = "10.0.0.9"; }); },
         "LDAP Server dir1(10.0.0.9) has started."},
        {"time sync ok", 8001, [] { return std::make_shared<QVProtoEventTimeSyncDetail>(); }, "Auto Sync. Succeeded."},
        {"time sync failed without texts", 8001,
         [] { return rec<QVProtoEventTimeSyncDetail>([](auto& d) { d.errCode = -1; }); }, "Auto Sync. Failed.\r\n."},
        {"anr failed without texts", 8000,
         [] { return rec<QVProtoEventAnrDetail>([](auto& d) { d.cameraInfo = camera(); d.errCode = 2; }); },
         "ANR returning failed.\r\n."},
        {"door open", 600,
         [] { return rec<QVProtoEventThirdPartyAccessDetail>([](auto& d) { d.name = "Gate A"; d.type = 1; }); },
         "Door opened, on\"Gate A\"."},
        {"door kept closed", 600,
         [] { return rec<QVProtoEventThirdPartyAccessDetail>([](auto& d) { d.name = "Gate A"; d.type = 5; }); },
         "Door keeps closed for 0s, on\"Gate A\"."},
        {"door state 3", 600, [] { return rec<QVProtoEventThirdPartyAccessDetail>([](auto& d) { d.type = 3; }); }, ""},
        {"http", 1000,
         [] { return rec<QVProtoEventHttpEventDetail>([](auto& d) { d.source = "gate"; d.caption = "Alarm"; }); },
         "Source(gate);Caption(Alarm);Description(-)"},
        {"client trigger", 1001,
         [] {
             // The remark is printed as given, here a plain "-". Just the name of the user appears
             // in this sentence, although the record also carries the client address.
             return rec<QVProtoEventClientTriggerDetail>(
                 [](auto& d) { d.cameraInfo = camera(); d.remark = "-"; d.userDetail = user("operator1"); });
         },
         "Client Trigger(Remark:-) pressed by user[operator1]."},
        {"timer", 1002, [] { return std::shared_ptr<QVPacket>(); }, "Triggered by system."},
        {"occupancy", 700,
         [] { return rec<QVProtoEventIotOccupancyDetail>([](auto& d) { d.stayNum = 3; d.stayConfigNum = 0; }); },
         "#Max. People Stay(3>0), detected by sensor."},
        {"occupancy equal", 700, [] { return std::make_shared<QVProtoEventIotOccupancyDetail>(); }, ""},
        {"door sensor kept open", 701,
         [] { return rec<QVProtoEventIotDoorSensorDetail>([](auto& d) { d.type = 4; d.thresholds = 60; }); },
         "Door keeps opened for 60s, detected by sensor."},
        {"door sensor state 3", 701, [] { return rec<QVProtoEventIotDoorSensorDetail>([](auto& d) { d.type = 3; }); }, ""},
        {"smoke", 702, [] { return rec<QVProtoEventIotSmokeDetectorDetail>([](auto& d) { d.type = 2; }); },
         "Smoke alarming finished, detected by sensor."},
        {"switches on", 703, [] { return rec<SW>([](auto& d) { d.type = 3; d.switchIndexs = {0, 2, 4294967295u}; }); },
         "Switches(#1,#3,#0) turn on, detected by sensor."},
        {"switches off none", 703, [] { return rec<SW>([](auto& d) { d.type = 4; }); },
         "Switches() turn off, detected by sensor."},
        {"all switches", 703, [] { return rec<SW>([](auto& d) { d.type = 1; }); },
         "All switches turn on, detected by sensor."},
        {"button", 704, [] { return rec<QVProtoEventIotSmartButtonDetail>([](auto& d) { d.type = 3; }); },
         "Double button press, detected by sensor."},
        {"iot people", 705,
         [] { return rec<QVProtoEventIotPeopleCountDetail>([](auto& d) { d.values = {counter(1, 10, 12), counter(7, 1, 2)}; }); },
         "#In(12>10)#(2>1),detected by sensor."},
        {"iot people none", 705, [] { return std::make_shared<QVProtoEventIotPeopleCountDetail>(); }, ",detected by sensor."},
    };
    for (const TextCase& c : cases) {
        // The event gets a raw pointer, so this local keeps the record alive during the call. For
        // the timer row the factory returns an empty pointer and get() yields null, which that
        // trigger accepts.
        const std::shared_ptr<QVPacket> detail = c.detail();
        EXPECT_EQ(detailText(c.trigger, detail.get()), c.expected) << c.what;
    }
}

TEST_F(EventTexts, AnrTimesAndErrorTexts) {
    // The expected clock times hold in UTC, so the zone is set before the first text is built. On
    // a machine in another zone the same timestamps would print different hours.
    ScopedTimeZone utc("UTC");
    QVProtoEventAnrDetail d;
    d.cameraInfo = camera();
    d.startTime = 1714550400;  // 2024-05-01 08:00:00 UTC
    // This is 5400 seconds after the start, so the end of the recording reads 09:30:00.
    d.stopTime = 1714555800;
    EXPECT_EQ(detailText(8000, &d), "ANR returning finished.\r\nRecording Time:2024/05/01 08:00:00~2024/05/01 09:30:00.");

    // A side that the calendar cannot hold is left empty.
    struct Range {
        uint64_t start, stop;
        const char* text;
    } ranges[] = {
        {67767976233532800ull, 1704164645, "~2024/01/02 03:04:05"},
        {1704164645, 18446744073709551615ull, "2024/01/02 03:04:05~"},
        {9223372036854775808ull, 67768036191676799ull, "~"},
        {67767976233532799ull, 9223372036854775807ull, "2147483647/12/31 23:59:59~"},
    };
    // One record is reused and just its two times are replaced. Its error code is still zero at
    // this point, which is what selects the "finished" sentence with the times.
    for (const Range& r : ranges) {
        d.startTime = r.start;
        d.stopTime = r.stop;
        EXPECT_EQ(detailText(8000, &d), std::string("ANR returning finished.\r\nRecording Time:") + r.text + ".");
    }

    // Collects what the error callable is asked for. It is captured by reference, which holds
    // because the list is declared first and lives until the end of the test.
    std::vector<unsigned int> codes;
    QVEvent::ErrorText err([&codes](unsigned int code) {
        codes.push_back(code);
        return std::string("Camera offline");
    });
    // A non-zero code switches to the failure sentence. The times left over from the loop stay in
    // the record but do not appear in it.
    d.errCode = 9;
    EXPECT_EQ(detailText(8000, &d, noTranslate(), err), "ANR returning failed.\r\nCamera offline.");
    QVProtoEventTimeSyncDetail sync;
    // The record holds a signed code while the callable takes an unsigned one, so -1 arrives as
    // 4294967295.
    sync.errCode = -1;
    EXPECT_EQ(detailText(8001, &sync, noTranslate(), err), "Auto Sync. Failed.\r\nCamera offline.");
    sync.errCode = 0;
    // The text itself is not compared here. The call is made to prove that a zero code leaves the
    // list alone: two entries are expected after three calls with this callable.
    detailText(8001, &sync, noTranslate(), err);
    EXPECT_EQ(codes, (std::vector<unsigned int>{9, 4294967295u}));
}

// Fixes the translator calls themselves, because a translation table is keyed by the exact text
// passed in. Changing a comma or merging two pieces into one would leave the untranslated output
// the same but miss the translation.
TEST_F(EventTexts, TranslatorSeesEachFixedTextInOrder) {
    struct Case {
        int32_t trigger;
        std::function<std::shared_ptr<QVPacket>()> detail;
        std::string expected;
        std::vector<std::string> calls;
    };
    // The order of calls is not the order in the finished text. For trigger 314 the closing words
    // are asked for first and the battery sentence second. Sentences reach the translator with
    // their placeholders, such as "Low Battery(Remain %1)", and values are filled in afterwards.
    // An empty vehicle type is still passed on, which is why "" appears among the calls of trigger
    // 143 and "<>" in its text.
    const std::vector<Case> cases = {
        {100, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(2)); }, "#<Region>2,<detected by camera.>",
         {"Region", "detected by camera."}},
        {314, [] { return rec<QVProtoEventLowBatteryDetail>([](auto& d) { d.battery = "15%"; }); },
         "<Low Battery(Remain 15%)>, <detected by camera.>", {"detected by camera.", "Low Battery(Remain %1)"}},
        {315, [] { return rec<QVProtoEventNetDataOveruseDetail>([](auto& d) { d.planType = "Monthly"; }); },
         "<Network Data Overuse(Plan type:<Monthly>, total:, used:)>, <detected by camera.>",
         {"Monthly", "detected by camera.", "Network Data Overuse(Plan type:%1, total:%2, used:%3)"}},
        {400, [] { return rec<QVProtoEventExportDetail>([](auto& d) { d.userDetail = user("op"); }); },
         "<User[op] export/backup finished() at 10.0.0.7.>", {"User[%1] export/backup finished(%2) at %3."}},
        {143, [] { return rec<QVProtoEventTrafficVioSpeedMonitorDetail>([](auto& d) { d.cameraInfo = camera(); }); },
         "<Region>:0, <Vehicle Type>:<>,<Speed>,<detected by camera.>",
         {"Region", "Vehicle Type", "", "Speed", "detected by camera."}},
        {541, [] { return std::make_shared<QVProtoEventFailoverDetail>(); }, "<Master>:()\r\n<Slave>:()\r\n<Failover started.>",
         {"Master", "Slave", "Failover started."}},
        {705, [] { return rec<QVProtoEventIotPeopleCountDetail>([](auto& d) { d.values = {counter(9, 0, 1)}; }); },
         "#(1>0),<detected by sensor.>", {"detected by sensor."}},
        {701, [] { return rec<QVProtoEventIotDoorSensorDetail>([](auto& d) { d.type = 9; }); }, "", {}},
        {1000, [] { return std::make_shared<QVProtoEventHttpEventDetail>(); }, "<Source>(-);<Caption>(-);<Description>(-)",
         {"Source", "Caption", "Description"}},
        {114, [] { return rec<QVProtoEventCrossLineDetail>([](auto& d) { d.alarmDetail = makeAlarm(0, 1); d.lineNo = 2; }); },
         "#<Line>2, <object type>(<Human>), <detected by camera.>", {"Line", "detected by camera.", "object type", "Human"}},
        {117, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(0, 1)); }, "#<Region>1,<Detected by camera.>",
         {"Region", "Detected by camera."}},
        {227, [] { return rec<QVProtoEventAnprRetrogradeDetail>([](auto& d) { d.anprDetail = anpr(3); d.direction = 1; }); },
         kMarks + "[AB123], #<Retrograde Direction>(<Approach>), #<Region>3, <detected by camera.>",
         {"Approach", "Retrograde Direction", "Region", "detected by camera."}},
        {223, [] { return rec<QVProtoEventAnprVehilcleDetail>([](auto& d) { d.anprDetail = anpr(1, 3); }); },
         kMarks + "[AB123], #, #<Region>1, <detected by Carmen Go.>", {"Region", "detected by Carmen Go."}},
        {300, [] { return rec<QVProtoEventVideoLossDetail>([](auto& d) { d.minDuration = 1; }); },
         "<Video Loss>(<Trigger Condition>:1 <second(s)>), <detected by Acme.>",
         {"Video Loss", "Trigger Condition", "second(s)", "detected by %1."}},
        {500, [] { return rec<QVProtoEventRecordFailureDetail>([](auto& d) { d.subStreamStatus.errcode = 1; }); },
         "[<Secondary Stream>]:<Recording failed on server \"()\".>",
         {"Secondary Stream", "Recording failed on server \"%1\"."}},
        {820, [] { return std::make_shared<QVProtoAlboxFaceCompareDetail>(); }, "<Stranger>, <detected by AI Box.>",
         {"Stranger", "detected by AI Box."}},
        {221, [] { return rec<QVProtoEventGroupPeopleDetail>([](auto& d) { d.groupName = "G"; }); },
         "[G], #<People Stay>(0>0), <detected by Acme.>", {"People Stay", "detected by %1."}},
        {131,
         [] {
             // The counterpart of the earlier regional row: 9 over 5 selects the maximum wording.
             // The minimum wording is then not asked for, as the expected calls show.
             return rec<QVProtoEventRegionPeopleDetail>([](auto& d) {
                 d.stayNum = 9;
                 d.stayConfigNum = 5;
                 d.stayMaxTime = 2;
                 d.stayMaxConfigTime = 1;
             });
         },
         "#<Region>0, #<Max. People Stay>(9>5), #<Max. Length of Stay>(2>1), <detected by camera.>",
         {"Region", "Max. People Stay", "Max. Length of Stay", "detected by camera."}},
        {703, [] { return rec<QVProtoEventIotElectronicSwitchDetail>([](auto& d) { d.type = 4; d.switchIndexs = {1}; }); },
         "<Switches(#2) turn off, detected by sensor.>", {"Switches(%1) turn off, detected by sensor."}},
        {600, [] { return rec<QVProtoEventThirdPartyAccessDetail>([](auto& d) { d.type = 3; }); }, "", {}},
    };
    for (const Case& c : cases) {
        // A new Recorder for each row starts with an empty log, so the comparison below sees the
        // calls of this row alone.
        Recorder recorder;
        const std::shared_ptr<QVPacket> detail = c.detail();
        EXPECT_EQ(detailText(c.trigger, detail.get(), recorder.fn()), c.expected) << c.trigger;
        // The lists hold no event type names. Parse therefore does not translate the type; that
        // waits until getEventTypeString is called.
        EXPECT_EQ(*recorder.calls, c.calls) << c.trigger;
    }
}

// The error text is asked for before the failure sentence is translated, and not at all on success.
TEST_F(EventTexts, ErrorTextBeforeTheFailureSentence) {
    // Both callables write to this one list, which is what makes their relative order observable.
    // Two separate lists could show the calls but not which came first.
    auto log = std::make_shared<std::vector<std::string>>();
    // Returns its input unchanged, so the final sentence stays plain and the list alone carries
    // the evidence about order.
    QVEvent::Translate tr([log](const std::string& text) {
        log->push_back(text);
        return text;
    });
    QVEvent::ErrorText err([log](unsigned int code) {
        log->push_back("error " + std::to_string(code));
        return std::string("E");
    });
    QVProtoEventTimeSyncDetail sync;
    sync.errCode = 5;
    EXPECT_EQ(detailText(8001, &sync, tr, err), "Auto Sync. Failed.\r\nE.");
    EXPECT_EQ(*log, (std::vector<std::string>{"error 5", "Auto Sync. Failed."}));
    // Without clearing, the entries of the time sync part would precede those of the ANR part and
    // the next comparison would fail.
    log->clear();
    QVProtoEventAnrDetail anr;
    anr.cameraInfo = camera();
    anr.errCode = 6;
    EXPECT_EQ(detailText(8000, &anr, tr, err), "ANR returning failed.\r\nE.");
    // For ANR the sequence is the other way round from time sync: the sentence is translated first
    // and error 6 is looked up after it. Both orders are fixed by this test, so the two formatters
    // cannot be merged without changing one of them.
    EXPECT_EQ(*log, (std::vector<std::string>{"ANR returning failed.", "error 6"}));
}

// Covers how the type text, the source and its number are chosen. Status 1 adds "[Start]" and 2
// adds "[Stop]" for triggers 100 and 102, while triggers 114 and 800 show no suffix even with a
// status set. In the source numbers, 1 goes with a camera, 2 with a sensor, 3 with the access
// control row and 0 with the rest, including ANR, whose source text still names the camera.
TEST_F(EventTexts, TypeTextSourceAndIdentities) {
    struct Case {
        int32_t trigger;
        std::function<std::shared_ptr<QVPacket>()> detail;
        std::string type;
        std::string source;
        int32_t sourceType;
    };
    const std::vector<Case> cases = {
        {100, [] { return std::make_shared<QVProtoEventAlarmDetail>(makeAlarm(0, 0, 1)); }, "Motion Detection[Start]",
         "Cam(10.0.0.5)", 1},
        {102,
         [] { return rec<QVProtoEventExternInputDetail>([](auto& d) { d.alarmDetail = makeAlarm(0, 0, 2); }); },
         "External Input Alarm[Stop]", "Cam(10.0.0.5)", 1},
        {114, [] { return rec<QVProtoEventCrossLineDetail>([](auto& d) { d.alarmDetail = makeAlarm(0, 0, 1); }); },
         "VCA - Line Crossing", "Cam(10.0.0.5)", 1},
        {221,
         [] {
             // The source type inside the record decides which identity counts. With 2 the sensor
             // supplies the source; the next row uses 3, for which there is no source, and gets
             // "-" and 0.
             return rec<QVProtoEventGroupPeopleDetail>([](auto& d) { d.sourceType = 2; d.sensorInfo = sensor(); });
         },
         "Analytics - Group People Counting", "Hall(eui9)", 2},
        {221, [] { return rec<QVProtoEventGroupPeopleDetail>([](auto& d) { d.sourceType = 3; }); },
         "Analytics - Group People Counting", "-", 0},
        {411, [] { return std::make_shared<QVProtoEventUserDetail>(user("bob")); }, "User - Expired", "bob", 0},
        {413, [] { return std::make_shared<QVProtoEventUserDetail>(user("bob")); }, "User - Login Succeeded",
         "bob(10.0.0.7)", 0},
        {521, [] { return rec<QVProtoEventVolumeDetail>([](auto& d) { d.serverDetail = server(); d.volumeName = "D:"; }); },
         "Storage - Disk Full", "NVR-1(10.0.0.2)[D:]", 0},
        {541, [] { return rec<QVProtoEventFailoverDetail>([](auto& d) { d.masterServerDetail = server(); }); },
         "Failover - Start", "NVR-1(10.0.0.2)", 0},
        {543, [] { return rec<QVProtoEventLdapServerDetail>([](auto& d) { d.name = "dir1"; d.addr = "x"; }); },
         "LDAP Server - Start", "dir1(x)", 0},
        {600, [] { return rec<QVProtoEventThirdPartyAccessDetail>([](auto& d) { d.name = "Gate A"; }); },
         "Third Party Connect - Access Control", "Gate A", 3},
        {703, [] { return rec<QVProtoEventIotElectronicSwitchDetail>([](auto& d) { d.info = sensor(); }); },
         "IoT - Electronic Switch", "Hall(eui9)", 2},
        {800, [] { return rec<QVProtoAlboxDetectionDetail>([](auto& d) { d.cameraInfo = camera(); d.hanppenStatus = 3; }); },
         "Behavior - Fall Detection", "Cam(10.0.0.5)", 1},
        {1000, [] { return std::make_shared<QVProtoEventHttpEventDetail>(); }, "HTTP(S) Event", "-", 0},
        {8000, [] { return rec<QVProtoEventAnrDetail>([](auto& d) { d.cameraInfo = camera(); d.serverDetail = server(); }); },
         "ANR", "Cam(10.0.0.5)", 0},
        {8001,
         [] { return rec<QVProtoEventTimeSyncDetail>([](auto& d) { d.cameraInfo = camera(); d.serverDetail = server(); }); },
         "", "NVR-1(10.0.0.2)", 0},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<QVPacket> detail = c.detail();
        QVEvent event(trig(c.trigger), detail.get());
        // An EXPECT and not an ASSERT, so one failing row is reported with its trigger and the
        // remaining rows are still checked.
        EXPECT_TRUE(event.parse(noTranslate(), QVEvent::ErrorText())) << c.trigger;
        EXPECT_EQ(event.getEventTypeString(), c.type) << c.trigger;
        EXPECT_EQ(event.getSource(), c.source) << c.trigger;
        EXPECT_EQ(event.getSourceType(), c.sourceType) << c.trigger;
    }
}

TEST_F(EventTexts, IdentitiesCopiedByParse) {
    QVProtoEventClientTriggerDetail client;
    client.cameraInfo = camera();
    client.userDetail = user("op");
    client.extendParam = "raw";
    QVEvent event(trig(1001), &client);
    // Before parse the camera id has its default value although the record already carries one.
    // Reading identities too early yields defaults and no error.
    EXPECT_EQ(event.getCameraId(), CameraId());
    ASSERT_TRUE(event.parse(noTranslate(), QVEvent::ErrorText()));
    EXPECT_EQ(event.getCameraId(), CameraId(7, 2));
    EXPECT_EQ(event.getUserDetail().userName, "op");
    EXPECT_EQ(event.getExtendParam().toStdString(), "raw");
    EXPECT_EQ(event.getSourceType(), 1);

    // The camera is filled in on purpose next to the sensor. Source type 2 selects the sensor, and
    // the empty camera name below proves that the unused identity is not copied along.
    QVProtoEventGroupPeopleDetail group;
    group.cameraInfo = camera();
    group.sourceType = 2;
    group.sensorInfo = sensor();
    QVEvent bySensor(trig(221), &group);
    ASSERT_TRUE(bySensor.parse(noTranslate(), QVEvent::ErrorText()));
    EXPECT_EQ(bySensor.getSensorId(), (IOTSensorId{"gw", "eui9"}));
    EXPECT_EQ(bySensor.getCameraInfo().name, "");

    QVProtoEventAnrDetail anr;
    anr.cameraInfo = camera();
    anr.serverDetail = server();
    QVEvent anrEvent(trig(8000), &anr);
    ASSERT_TRUE(anrEvent.parse(noTranslate(), QVEvent::ErrorText()));
    // The source text of an ANR event names the camera, but parse copies the server as well, so
    // callers can still reach it through its getter.
    EXPECT_EQ(anrEvent.getServerDetail().serverName, "NVR-1");
}

// What parse copies on the rows that take their identities from elsewhere than a camera record.
TEST_F(EventTexts, IdentitiesOfTheNonCameraRows) {
    // Lists the identities a row should copy and, just as important, the ones that should stay
    // empty. The source text and the copied records can differ: for trigger 8001 the source names
    // the server, yet the expected server name is empty and the camera name is "Cam".
    struct Case {
        int32_t trigger;
        std::function<std::shared_ptr<QVPacket>()> detail;
        std::string source;
        int32_t sourceType;
        std::string cameraName;
        std::string userName;
        std::string serverName;
        IOTSensorId sensorId;
        std::string extendParam;
    };
    const std::vector<Case> cases = {
        {400,
         [] {
             // The extra parameter is opaque bytes here; parse passes them on as they are, without
             // trying to decode them.
             return rec<QVProtoEventExportDetail>(
                 [](auto& d) { d.userDetail = user("op"); d.extendParam = SharedBuffer(std::string("xy")); });
         },
         "op(10.0.0.7)", 0, "", "op", "", {}, "xy"},
        {412, [] { return rec<QVProtoEventUserNearExpiredDetail>([](auto& d) { d.userDetail = user("op"); }); }, "op", 0,
         "", "op", "", {}, ""},
        {414, [] { return rec<QVProtoEventUserLoginFailedDetail>([](auto& d) { d.userDetail = user("op", ""); }); },
         "op()", 0, "", "op", "", {}, ""},
        {500,
         [] { return rec<QVProtoEventRecordFailureDetail>([](auto& d) { d.cameraInfo = camera(); d.serverDetail = server(); }); },
         "Cam(10.0.0.5)", 1, "Cam", "", "NVR-1", {}, ""},
        {523, [] { return rec<QVProtoEventVolumeDetail>([](auto& d) { d.serverDetail = server(); }); }, "NVR-1(10.0.0.2)[]",
         0, "", "", "NVR-1", {}, ""},
        {533, [] { return std::make_shared<QVProtoEventServerDetail>(server("", "")); }, "()", 0, "", "", "", {}, ""},
        {542,
         [] {
             // Both servers are given and the master supplies the source as well as the copied
             // server detail. The slave shows up in the detail sentence alone.
             return rec<QVProtoEventFailoverDetail>(
                 [](auto& d) { d.masterServerDetail = server(); d.slaveServerDetail = server("NVR-2"); });
         },
         "NVR-1(10.0.0.2)", 0, "", "", "NVR-1", {}, ""},
        {544, [] { return std::make_shared<QVProtoEventLdapServerDetail>(); }, "()", 0, "", "", "", {}, ""},
        {700, [] { return rec<QVProtoEventIotOccupancyDetail>([](auto& d) { d.info = sensor(); }); }, "Hall(eui9)", 2, "", "",
         "", {"gw", "eui9"}, ""},
        {705, [] { return std::make_shared<QVProtoEventIotPeopleCountDetail>(); }, "()", 2, "", "", "", {}, ""},
        {221, [] { return rec<QVProtoEventGroupPeopleDetail>([](auto& d) { d.cameraInfo = camera(); }); }, "Cam(10.0.0.5)", 1,
         "Cam", "", "", {}, ""},
        {8001,
         [] { return rec<QVProtoEventTimeSyncDetail>([](auto& d) { d.cameraInfo = camera(); d.serverDetail = server(); }); },
         "NVR-1(10.0.0.2)", 0, "Cam", "", "", {}, ""},
        {1002, [] { return std::shared_ptr<QVPacket>(); }, "-", 0, "", "", "", {}, ""},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<QVPacket> detail = c.detail();
        QVEvent event(trig(c.trigger), detail.get());
        // An ASSERT ends the whole test at the first row that does not parse, since the identity
        // checks after it would then compare nothing but defaults.
        ASSERT_TRUE(event.parse(noTranslate(), QVEvent::ErrorText())) << c.trigger;
        EXPECT_EQ(event.getSource(), c.source) << c.trigger;
        EXPECT_EQ(event.getSourceType(), c.sourceType) << c.trigger;
        EXPECT_EQ(event.getCameraInfo().name, c.cameraName) << c.trigger;
        EXPECT_EQ(event.getUserDetail().userName, c.userName) << c.trigger;
        EXPECT_EQ(event.getServerDetail().serverName, c.serverName) << c.trigger;
        EXPECT_EQ(event.getSensorId(), c.sensorId) << c.trigger;
        EXPECT_EQ(event.getExtendParam().toStdString(), c.extendParam) << c.trigger;
    }
}

// A parse that finds no detail of the code's type keeps every identity at its default but still takes
// the new callables.
TEST_F(EventTexts, FailedParseKeepsDefaults) {
    // A user detail is the wrong type for the codes in the list below, so the type check inside
    // the event has to reject it each time.
    QVProtoEventUserDetail wrong = user("op");
    for (int32_t code : {100, 102, 130, 221, 400, 500, 531, 600, 703, 1001, 8000, 8001}) {
        QVEvent event(trig(code), &wrong);
        Recorder recorder;
        EXPECT_FALSE(event.parse(recorder.fn(), QVEvent::ErrorText())) << code;
        EXPECT_EQ(event.getSource(), "-") << code;
        EXPECT_EQ(event.getSourceType(), 0) << code;
        EXPECT_EQ(event.getCameraId(), CameraId()) << code;
        EXPECT_EQ(event.getUserDetail().userName, "") << code;
        EXPECT_EQ(event.getDetailString(), "") << code;
        // The name is taken from the catalogue because it can be empty: trigger 8001 has none, and
        // its type text must then be "" and not "<>". For the other codes the brackets show that
        // the translator of the failed parse is in use.
        const std::string name = EventAlarmType::getEventTriggerTypeStr(trig(code));
        EXPECT_EQ(event.getEventTypeString(), name.empty() ? "" : "<" + name + ">") << code;
    }
}

TEST_F(EventTexts, TypeTextTranslatesNameAndStatus) {
    Recorder recorder;
    QVProtoEventAlarmDetail d = makeAlarm(0, 0, 1);
    QVEvent event(trig(100), &d);
    // Before the first parse the type name is already available from the code, but without
    // translation and without the "[Start]" that status 1 adds later. The detail text is empty and
    // the source is "-".
    EXPECT_EQ(event.getEventTypeString(), "Motion Detection");
    EXPECT_EQ(event.getDetailString(), "");
    EXPECT_EQ(event.getSource(), "-");
    ASSERT_TRUE(event.parse(recorder.fn(), QVEvent::ErrorText()));
    EXPECT_EQ(event.getEventTypeString(), "<Motion Detection>[<Start>]");
    // Name and status are translated as two separate texts and joined with brackets afterwards.
    // Nothing from the detail sentence is in the log, because getDetailString has not been called
    // with this translator.
    EXPECT_EQ(*recorder.calls, (std::vector<std::string>{"Motion Detection", "Start"}));
    // A later parse with another translator changes the next texts.
    ASSERT_TRUE(event.parse(noTranslate(), QVEvent::ErrorText()));
    EXPECT_EQ(event.getDetailString(), "Detected by camera.");
}

// Separates two outcomes that both end in an empty text. A code without a formatter, such as 140
// or 12345, counts as parsed, whereas a record of the wrong type, undecodable bytes or missing
// required fields make parse return false.
TEST_F(EventTexts, CodesWithoutDetailOrOutsideTheTable) {
    struct Case {
        const char* what;
        int32_t trigger;
        bool useBytes;
        std::shared_ptr<QVPacket> record;
        SharedBuffer bytes;
        bool parsed;
        std::string text;
    };
    QVProtoEventAlarmDetail a = makeAlarm(0);
    // The byte literal of one row is split in two because a hex escape takes as many hex digits as
    // follow; written in one piece, the letters "ab" would become part of the escape. Trigger 1002
    // needs no detail, so it parses from empty bytes and also with a record that it does not use.
    const std::vector<Case> cases = {
        {"not handled", 140, false, std::make_shared<QVProtoEventAlarmDetail>(a), {}, true, ""},
        {"unknown code", 12345, true, nullptr, {}, true, ""},
        {"wrong record type", 102, false, std::make_shared<QVProtoEventAlarmDetail>(a), {}, false, ""},
        {"wrong type for 800", 800, false, std::make_shared<QVProtoEventAlarmDetail>(a), {}, false, ""},
        {"bytes that do not decode", 413, true, nullptr, SharedBuffer(std::string("\x12\x05" "ab", 4)), false, ""},
        {"required field missing", 100, true, nullptr, {}, false, ""},
        {"all optional from null", 1000, false, nullptr, {}, true, "Source(-);Caption(-);Description(-)"},
        {"timer from empty bytes", 1002, true, nullptr, {}, true, "Triggered by system."},
        {"timer with a record", 1002, false, std::make_shared<QVProtoEventAlarmDetail>(a), {}, true,
         "Triggered by system."},
    };
    for (const Case& c : cases) {
        // The flag selects the constructor, as the event can be built from serialized bytes or
        // from a record. A null record with the flag off is a case of its own and not the same as
        // passing empty bytes.
        std::unique_ptr<QVEvent> event(c.useBytes ? new QVEvent(trig(c.trigger), c.bytes)
                                                  : new QVEvent(trig(c.trigger), c.record.get()));
        EXPECT_EQ(event->parse(noTranslate(), QVEvent::ErrorText()), c.parsed) << c.what;
        EXPECT_EQ(event->getDetailString(), c.text) << c.what;
        // In this table even the rows that parse have no camera, user, server or sensor to name,
        // so the placeholder source is expected throughout.
        EXPECT_EQ(event->getSource(), "-") << c.what;
        EXPECT_EQ(event->getSourceType(), 0) << c.what;
    }
    // A null record decodes no bytes: a record without required fields is made, one with them is not.
    QVEvent defaults(trig(102), static_cast<const QVPacket*>(nullptr));
    // Trigger 102 succeeds from a null record, and the sentence then shows the default input
    // number 0.
    EXPECT_TRUE(defaults.parse(noTranslate(), QVEvent::ErrorText()));
    EXPECT_EQ(defaults.getDetailString(), "#Input ID0, detected by camera.");
    QVEvent none(trig(100), static_cast<const QVPacket*>(nullptr));
    // An event without a detail still yields valid Base64: the styled form of an empty JsonValue.
    // A caller that decodes the result therefore needs no special case for it.
    EXPECT_EQ(Public::Base::Base64::decode(none.getBase64JsonSource()),
              Public::Base::JsonValue().toStyledString(Public::Base::JsonValue::WriteStyle_Styled).toStdString());
}

// Values come from users and devices and may themselves contain "%1" or "%2". Filling placeholders
// one after another with a plain search and replace would substitute inside values that were
// already inserted; these cases fix the single pass.
TEST_F(EventTexts, PlaceholderValuesAreNotScannedAgain) {
    EXPECT_EQ(replacePlaceholders("User[%1] will expire in %2 days.", {Value("bob"), Value(3u)}),
              "User[bob] will expire in 3 days.");
    // Surplus values are ignored, and a placeholder without a matching value stays in the text, as
    // "%3 stays" shows further down.
    EXPECT_EQ(replacePlaceholders("only %1", {Value("a"), Value("b")}), "only a");
    // The first value is itself "%2" and has to survive. Replacing in two rounds would turn the
    // inserted text into "x" and give "x and x".
    EXPECT_EQ(replacePlaceholders("%1 and %2", {Value("%2"), Value("x")}), "%2 and x");
    EXPECT_EQ(replacePlaceholders("%1%1", {Value("%1%1")}), "%1%1%1%1");
    EXPECT_EQ(replacePlaceholders("%3 stays", {Value("a")}), "%3 stays");

    // The same rule seen through the formatters. The user name ends in "%2" while the sentence has
    // its own %2 for the days, so the name must be kept and 3 must land in the right place.
    QVProtoEventUserNearExpiredDetail near;
    near.userDetail = user("100%2");
    near.days = 3;
    EXPECT_EQ(detailText(412, &near), "User[100%2] will expire in 3 days.");
    QVProtoEventLdapServerDetail ldap;
    ldap.name = "a%2b";
    ldap.addr = "h";
    EXPECT_EQ(detailText(544, &ldap), "LDAP Server a%2b(h) is offline.");
    // The volume name and both server fields look like placeholders. None of them may be expanded,
    // so the sentence is expected to show them literally.
    QVProtoEventVolumeDetail volume;
    volume.volumeName = "%2%2";
    volume.serverDetail = server("%1", "%3");
    EXPECT_EQ(detailText(521, &volume), "Disk %2%2 is full on server \"%1(%3)\".");
    // The plan type goes through the translator on its own before it is inserted, and even then
    // its "%2%3" is left alone. The usage field is unset and prints as nothing after "used:".
    QVProtoEventNetDataOveruseDetail plan;
    plan.planType = "%2%3";
    plan.dataPlan = "%3";
    EXPECT_EQ(detailText(315, &plan), "Network Data Overuse(Plan type:%2%3, total:%3, used:), detected by camera.");
}

TEST_F(EventTexts, ExportJsonLeavesTheHeldDetailAlone) {
    QVProtoEventExportNotify notify;
    notify.sessionId = "s-1";
    notify.exportDir = "/tmp/out";
    QVProtoEventExportDetail d;
    d.userDetail = user("op");
    d.exportType = 1;
    // The extra parameter of an export detail carries a second record in serialized form. The JSON
    // output replaces these bytes with a readable version, which is what the rest of the test
    // examines.
    d.extendParam = QVPacket::serializeAsBytes(notify);
    QVEvent event(trig(400), &d);
    ASSERT_TRUE(event.parse(noTranslate(), QVEvent::ErrorText()));

    const std::string first = event.getBase64JsonSource();
    ASSERT_FALSE(first.empty());
    // A second call has to give the same string. If the first call had written its readable
    // version into the held record, this call would try to decode JSON text as a serialized
    // record.
    EXPECT_EQ(event.getBase64JsonSource(), first);
    Public::Base::JsonValue json;
    ASSERT_TRUE(Public::Base::JsonValue::parse(Public::Base::Base64::decode(first), json));
    // There are two layers of Base64. The outer one wraps the whole JSON document, and the field
    // inside it is encoded again, so it has to be decoded separately before it can be compared.
    const std::string shownNotify = Public::Base::Base64::decode(json["extendParam"]->toString());
    EXPECT_EQ(shownNotify,
              QVPacket::serializeAsJson(notify).toStyledString(Public::Base::JsonValue::WriteStyle_Styled).toStdString());
    // The getter still returns the original serialized bytes, so code that decodes the parameter
    // itself is not affected by an earlier JSON export.
    EXPECT_EQ(event.getExtendParam(), d.extendParam);

    QVProtoEventExportDetail bad = d;
    // The bytes do not decode, and the result for the whole event is then an empty string, not a
    // document with the field left out. The explicit length states how many bytes belong to the
    // buffer.
    bad.extendParam = SharedBuffer(std::string("\x0a\x05", 2));
    QVEvent badEvent(trig(400), &bad);
    EXPECT_EQ(badEvent.getBase64JsonSource(), "");
    // Other triggers take the direct path: the record is turned into styled JSON and encoded once,
    // with no field replaced.
    QVProtoEventUserDetail other = user("op");
    QVEvent otherEvent(trig(413), &other);
    EXPECT_EQ(Public::Base::Base64::decode(otherEvent.getBase64JsonSource()),
              QVPacket::serializeAsJson(other).toStyledString(Public::Base::JsonValue::WriteStyle_Styled).toStdString());
}

TEST_F(EventTexts, CopiesOwnTheirStateAndFormatters) {
    Recorder recorder;
    QVProtoEventAlarmDetail d = makeAlarm(3, 0, 1);
    std::unique_ptr<QVEvent> original(new QVEvent(trig(100), &d));
    ASSERT_TRUE(original->parse(recorder.fn(), QVEvent::ErrorText()));
    QVEvent copy(*original);
    // Starts as an event with a different trigger and no detail, so the assignment has to replace
    // the code, the record and the parsed state, and not merely fill gaps.
    QVEvent assigned(trig(1002), SharedBuffer());
    assigned = *original;
    // The original gets another translator and is then destroyed. If the copies shared its state,
    // they would lose their brackets or read released memory in the loop below.
    original->parse(noTranslate(), QVEvent::ErrorText());
    original.reset();
    for (QVEvent* e : {&copy, &assigned}) {
        EXPECT_EQ(e->getDetailString(), "#<Region>3,<detected by camera.>");
        EXPECT_EQ(e->getSource(), "Cam(10.0.0.5)");
        EXPECT_EQ(e->getEventTypeString(), "<Motion Detection>[<Start>]");
    }
    const QVEvent& itself = assigned;
    assigned = itself;  // assigned to itself, it keeps its state
    EXPECT_EQ(assigned.getSource(), "Cam(10.0.0.5)");
    // The copy's detail is its own record.
    QVEvent again(copy);
    // Checks independence in the other direction: parsing this copy again without a translator
    // changes its own text, while the event it was copied from keeps the bracketed one.
    again.parse(noTranslate(), QVEvent::ErrorText());
    EXPECT_EQ(again.getDetailString(), "#Region3,detected by camera.");
    EXPECT_EQ(copy.getDetailString(), "#<Region>3,<detected by camera.>");
}

TEST(EventSupport, RolesAndCatalogue) {
    // The flag starts as false, so the true below can come from nothing but the call. In the loop
    // it starts as true and has to be reset to false, which proves that it is written in both
    // cases.
    bool all = false;
    // For role 2 an empty list comes with the flag set to true. Callers have to look at the flag
    // first, or they would take full support for none.
    EXPECT_TRUE(QVEvent::getSupportTriggersByRoleType(static_cast<QVProtoUserRoleType>(2), all).empty());
    EXPECT_TRUE(all);
    for (int role : {0, 3}) {
        const auto list = QVEvent::getSupportTriggersByRoleType(static_cast<QVProtoUserRoleType>(role), all);
        EXPECT_FALSE(all);
        // A hard check, because front() and back() on an empty vector are undefined.
        ASSERT_EQ(list.size(), 45u);
        EXPECT_EQ(list.front(), 100);
        EXPECT_EQ(list.back(), 1001);
        auto has = [&list](int code) { return std::find(list.begin(), list.end(), code) != list.end(); };
        // Code 140 is listed although its detail text is empty in the event tests. Being offered
        // to a role and having a sentence are separate matters.
        EXPECT_TRUE(has(140));
        EXPECT_FALSE(has(200));
        EXPECT_FALSE(has(705));
    }
}

// Tests four lookups on one set of codes to show that they are independent. Trigger 221 has a name
// and a camera source but is not reported as supported. Codes 400, 8000, 8001, 9000 and 9009 give
// status type 1 whatever the flag says, while 9010 falls back to 0 with the flag and 2 without it,
// so the upper edge lies between 9009 and 9010.
TEST(EventAlarmTypes, NamesSourcesSupportAndStatus) {
    struct Case {
        int32_t code;
        std::string name;
        int32_t source;
        bool supported;
        int32_t statusWithFlag;
        int32_t statusWithoutFlag;
    };
    const std::vector<Case> cases = {
        {100, "Motion Detection", 1, true, 0, 2},
        {221, "Analytics - Group People Counting", 1, false, 3, 2},
        {222, "Analytics - Regional People Counting", 1, true, 0, 2},
        {300, "Video Loss", 1, false, 0, 2},
        {400, "Export/Backup Finished", 0, false, 1, 1},
        {600, "Third Party Connect - Access Control", 3, true, 0, 2},
        {705, "IoT - People Counting", 2, true, 0, 2},
        {1000, "HTTP(S) Event", 0, false, 0, 2},
        {1001, "Client Trigger", 1, true, 0, 2},
        {1002, "Timer Event", 0, false, 0, 2},
        {8000, "ANR", 0, false, 1, 1},
        {8001, "", 0, false, 1, 1},
        {9000, "", 0, false, 1, 1},
        {9009, "", 0, false, 1, 1},
        {9010, "", 0, false, 0, 2},
        {0, "", 0, false, 0, 2},
        {140, "", 0, false, 0, 2},
    };
    const QVProtoEventImageInfos noImages;
    for (const Case& c : cases) {
        EXPECT_EQ(EventAlarmType::getEventTriggerTypeStr(trig(c.code)), c.name) << c.code;
        EXPECT_EQ(EventAlarmType::getEventTriggerSourceType(trig(c.code)), c.source) << c.code;
        EXPECT_EQ(EventAlarmType::checkEventAlarmSupport(trig(c.code)), c.supported) << c.code;
        EXPECT_EQ(EventAlarmType::getEventTriggerStatusType(trig(c.code), noImages, true), c.statusWithFlag) << c.code;
        EXPECT_EQ(EventAlarmType::getEventTriggerStatusType(trig(c.code), noImages, false), c.statusWithoutFlag) << c.code;
    }
    // Trigger 221 depends on the images as well: with the flag set it returns 3 for an empty list
    // and 0 once there is one image. The other codes in the table were checked with the empty list
    // alone.
    QVProtoEventImageInfos oneImage;
    oneImage.infos.resize(1);
    EXPECT_EQ(EventAlarmType::getEventTriggerStatusType(trig(221), oneImage, true), 0);
}

TEST(EventAlarmTypes, CameraAlarmTypesAndActionSources) {
    // Pairs of camera alarm type and expected trigger. The mapping cannot be reversed, since types
    // 4 and 5 both lead to 102. Types without a trigger, here 3, 2003 and 0, give 0.
    const std::vector<std::pair<int32_t, int32_t>> pairs = {
        {2, 100},    {4, 102},    {5, 102},    {6, 101},    {1000, 110}, {1001, 111}, {1002, 112}, {1003, 113},
        {1004, 114}, {1005, 115}, {1006, 116}, {1007, 130}, {1008, 117}, {1009, 118}, {1010, 131}, {2000, 201},
        {2001, 202}, {2002, 200}, {2004, 203}, {2005, 204}, {2007, 220}, {2010, 222}, {3, 0},      {2003, 0},
        {0, 0},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(EventAlarmType::eventAlarmToTrigger(static_cast<QVProtoCameraAlarmType>(p.first)), p.second) << p.first;
    // The position in the array is the action code. Codes 1 to 5, 7 and 19 belong to a camera and
    // 18 to a sensor; the others have no source. An action code added above 20 needs a longer
    // array and a higher loop limit.
    const int32_t expected[21] = {0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0};
    for (int32_t code = 0; code <= 20; ++code)
        EXPECT_EQ(EventAlarmType::getEventActionSourceType(act(code)), expected[code]) << code;
}

TEST(EventDetails, FactoryCopiesChecksTypesAndShares) {
    QVProtoEventAlarmDetail given = makeAlarm(1);
    std::shared_ptr<QVPacket> made = createEventDetail(trig(100), &given, SharedBuffer());
    // Changes the caller's record after the factory has run. The index checked below is still 1,
    // so the factory holds a copy and the caller may reuse or destroy its own.
    given.index = 9;
    ASSERT_TRUE(made);
    EXPECT_EQ(getEventAlarmDetail(made)->index, 1u);
    // A record of another type is refused, and the bytes passed with it do not help. They come
    // into play when the record pointer is null, as the connection detail below shows.
    EXPECT_FALSE(createEventDetail(trig(102), &given, QVPacket::serializeAsBytes(given)));
    EXPECT_FALSE(createEventDetail(trig(1002), nullptr, SharedBuffer()));

    QVProtoEventConnecIssueDetail conn;
    conn.cameraInfo = camera();
    auto fromBytes = getEventConnecIssueDetail(createEventDetail(trig(313), nullptr, QVPacket::serializeAsBytes(conn)));
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->cameraInfo.name, "Cam");

    // The typed getters check the type of the record and give an empty pointer on a mismatch, so
    // callers have to test the result before they use it.
    EXPECT_FALSE(getEventCrossLineDetail(made));
    // The count is taken just before the call so that the difference shows what the getter did: it
    // returned the same object with one more owner, not a copy.
    const long before = made.use_count();
    auto typed = getEventAlarmDetail(made);
    EXPECT_EQ(typed.get(), made.get());
    EXPECT_EQ(made.use_count(), before + 1);

    // Action builders decode the bytes and do not look at the record.
    QVProtoActionCameraPresetDetail preset;
    preset.cameraInfo = camera();
    // Empty bytes are not enough for a preset detail even though a complete record is passed
    // beside them. The mail detail in the next line accepts empty bytes and ignores that the
    // record has a foreign type.
    EXPECT_FALSE(makeActionCameraPresetDetail(&preset, SharedBuffer()));
    EXPECT_TRUE(makeActionSendEmailDetail(&preset, SharedBuffer()));
}

TEST(EventDetails, InputsOf2GiBAreRefused) {
    SharedBuffer huge;
    // The shift is done in size_t because 1 << 31 does not fit in a 32-bit int. The size is
    // 2147483648, one more than the largest such int.
    huge.__resize(size_t(1) << 31, __FILE__, __LINE__);
    // Without this check a buffer that stayed small could be refused for other reasons, and the
    // test would pass without having tried the size limit.
    ASSERT_EQ(huge.size(), size_t(1) << 31);
    EXPECT_FALSE(makeEventUserDetail(nullptr, huge));
    EXPECT_FALSE(createActionDetail(act(9), huge));
}

// Needs no OEM fixture, as none of the expected action texts contains that name. Each row
// serializes its record first, because an action is built from bytes.
TEST(Actions, TargetsAndResults) {
    struct Case {
        const char* what;
        int32_t action;
        std::function<std::shared_ptr<QVPacket>()> detail;
        bool parsed;
        std::string target;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"add tag", 1, [] { return rec<QVProtoActionCameraAddTagDetail>([](auto& d) { d.cameraInfo = camera(); d.errCode = 1; }); },
         true, "Cam(10.0.0.5)", "Failed to add tag."},
        {"camera", 19, [] { return std::make_shared<QVProtoCameraInfo>(camera()); }, true, "Cam(10.0.0.5)", ""},
        {"output", 4, [] { return rec<QVProtoActionCameraOutputDetail>([](auto& d) { d.cameraInfo = camera(); d.alarmout = 2; }); },
         true, "Cam(10.0.0.5)", "#Output 2"},
        {"preset", 5, [] { return rec<QVProtoActionCameraPresetDetail>([](auto& d) { d.cameraInfo = camera(); }); }, true,
         "Cam(10.0.0.5)", "#0"},
        {"client", 6, [] { return std::make_shared<QVProtoEventUserDetail>(user("admin", "1.2.3.4")); }, true,
         "admin(Client1.2.3.4)", ""},
        {"app client", 15, [] { return std::make_shared<QVProtoEventUserDetail>(user("admin", "")); }, true,
         "admin(App Client)", ""},
        {"text on camera", 7,
         [] { return rec<QVProtoActionCameraShowOverTextDetail>([](auto& d) { d.cameraInfo = camera(); d.text = "Hi"; }); },
         true, "Cam(10.0.0.5)", "#Hi"},
        {"text on client", 7,
         [] {
             // Camera and user are both set, and the target names the user. The row before it has
             // a camera alone and falls back to that. With the text left empty the result is still
             // the "#" prefix.
             return rec<QVProtoActionCameraShowOverTextDetail>(
                 [](auto& d) { d.cameraInfo = camera(); d.userDetail = user("op", "h"); });
         },
         true, "op(Clienth)", "#"},
        {"audio", 8, [] { return rec<QVProtoActionPlayAudioDetail>([](auto& d) { d.audioName = "Bell"; }); }, true, "(Client)",
         "#Bell"},
        {"http", 9, [] { return std::make_shared<QVProtoActionSendHttpDetail>(); }, true, "", ""},
        {"mail", 10, [] { return rec<QVProtoActionSendEmailDetail>([](auto& d) { d.userDetail = user("op"); }); }, true,
         "op(User Email is not configured)", "Sent Successfully."},
        {"mail address only", 10,
         [] { return rec<QVProtoActionSendEmailDetail>([](auto& d) { d.userEmail = "a@b"; d.errCode = 4; }); }, true, "(a@b)",
         "Sent Failed."},
        {"server", 11, [] { return std::make_shared<QVProtoEventServerDetail>(server()); }, true, "NVR-1(10.0.0.2)", ""},
        {"doors", 16,
         [] {
             // Door names are joined with ";" to form the target. Command 1 adds the time the door
             // is kept open; a command without wording, such as 4 in the next row, gives an empty
             // result while parse still succeeds.
             return rec<QVProtoActionDeviceCrtlDetail>(
                 [](auto& d) { d.accessNames = {"A", "B", "C"}; d.accessCmd = 1; d.accessKeepOpenTime = 5; });
         },
         true, "A;B;C", "#Open for 5 second(s)"},
        {"doors unknown command", 16, [] { return rec<QVProtoActionDeviceCrtlDetail>([](auto& d) { d.accessCmd = 4; }); }, true,
         "", ""},
        {"live notice", 17,
         [] { return rec<QVProtoActionShowLiveNoticeDetail>([](auto& d) { d.alarmIcon = d.flashingBorder = true; }); }, true,
         "(Client)", "#Live View Alarm Icon\r\n#Live View Flashing Border"},
        {"iot switch", 18,
         [] {
             // The command for the switch travels as a serialized record inside the parameter of
             // the outer one. Its turnOn field is left at the default, which gives "Turn Off", and
             // indexes 0 and 2 are shown as switch numbers 1 and 3.
             return rec<QVProtoEventIotControlDetail>([](auto& d) {
                 d.type = QVProtoIotSensorType_ElectronicSwitch;
                 d.info = sensor();
                 QVProtoIotElectronicSwitchControlInfo command;
                 command.indexs = {0, 2};
                 d.param = QVPacket::serializeAsBytes(command);
             });
         },
         true, "Hall(eui9)", "#Turn Off\r\nSwitch No.:1,3"},
        {"iot silence", 18, [] { return rec<QVProtoEventIotControlDetail>([](auto& d) { d.type = QVProtoIotSensorType_SmokeDetector; }); },
         true, "()", "#Silence Alarm"},
        {"iot bad param", 18,
         [] {
             // The outer record is complete and just the inner command cannot be decoded. Parse
             // therefore returns true, and the damage shows as an empty result.
             return rec<QVProtoEventIotControlDetail>(
                 [](auto& d) { d.type = QVProtoIotSensorType_ElectronicSwitch; d.param = SharedBuffer(std::string("\x0a", 1)); });
         },
         true, "()", ""},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<QVPacket> detail = c.detail();
        QVAction action(act(c.action), QVPacket::serializeAsBytes(detail.get()));
        EXPECT_EQ(action.parse(QVAction::Translate()), c.parsed) << c.what;
        EXPECT_EQ(action.getTarget(), c.target) << c.what;
        EXPECT_EQ(action.getDetailString(), c.result) << c.what;
    }
}

// Each fixed text goes through the translator once, in the order the texts are built; record texts
// only where the result says so.
TEST(Actions, TranslatedTextsAndIdentities) {
    struct Case {
        int32_t action;
        std::function<std::shared_ptr<QVPacket>()> detail;
        std::string target;
        std::string result;
        std::vector<std::string> calls;
    };
    // Shows which record texts are translated: the audio name "Bell" is, the overlay text "Hi" is
    // not. A mail with a user name but no address gets the hint about the missing address as its
    // target, while one with neither has an empty target and does not ask for the hint. The
    // largest 32-bit open time prints as 4294967295, so it is treated as unsigned.
    const std::vector<Case> cases = {
        {15, [] { return std::make_shared<QVProtoEventUserDetail>(user("admin", "h")); }, "admin(<App Client>h)", "",
         {"App Client"}},
        {10, [] { return rec<QVProtoActionSendEmailDetail>([](auto& d) { d.userDetail = user("op"); }); },
         "op(<User Email is not configured>)", "<Sent Successfully.>",
         {"User Email is not configured", "Sent Successfully."}},
        {10, [] { return std::make_shared<QVProtoActionSendEmailDetail>(); }, "", "<Sent Successfully.>",
         {"Sent Successfully."}},
        {16,
         [] { return rec<QVProtoActionDeviceCrtlDetail>([](auto& d) { d.accessCmd = 1; d.accessKeepOpenTime = 4294967295u; }); },
         "", "#<Open for 4294967295 second(s)>", {"Open for %1 second(s)"}},
        {16, [] { return rec<QVProtoActionDeviceCrtlDetail>([](auto& d) { d.accessCmd = 3; d.accessNames = {"A"}; }); }, "A",
         "#<Close>", {"Close"}},
        {17, [] { return rec<QVProtoActionShowLiveNoticeDetail>([](auto& d) { d.flashingBorder = true; }); },
         "(<Client>)", "#<Live View Flashing Border>", {"Client", "Live View Flashing Border"}},
        {17, [] { return std::make_shared<QVProtoActionShowLiveNoticeDetail>(); }, "(<Client>)", "", {"Client"}},
        {8, [] { return rec<QVProtoActionPlayAudioDetail>([](auto& d) { d.audioName = "Bell"; }); }, "(<Client>)", "#<Bell>",
         {"Client", "Bell"}},
        {7, [] { return rec<QVProtoActionCameraShowOverTextDetail>([](auto& d) { d.text = "Hi"; }); }, "()", "#Hi", {}},
        {1, [] { return rec<QVProtoActionCameraAddTagDetail>([](auto& d) { d.cameraInfo = camera(); }); }, "Cam(10.0.0.5)",
         "<Add tag successfully.>", {"Add tag successfully."}},
        {18,
         [] {
             // No switch indexes are given, so the label "Switch No." is translated and printed
             // with nothing after the colon.
             return rec<QVProtoEventIotControlDetail>([](auto& d) {
                 d.type = QVProtoIotSensorType_ElectronicSwitch;
                 d.info = sensor();
                 QVProtoIotElectronicSwitchControlInfo command;
                 command.turnOn = true;
                 d.param = QVPacket::serializeAsBytes(command);
             });
         },
         "Hall(eui9)", "#<Turn On>\r\n<Switch No.>:", {"Turn On", "Switch No."}},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<QVPacket> detail = c.detail();
        QVAction action(act(c.action), QVPacket::serializeAsBytes(detail.get()));
        Recorder recorder;
        // Stops at the first action that does not parse, as its empty texts and log would add
        // nothing but follow-up failures.
        ASSERT_TRUE(action.parse(recorder.fn())) << c.action;
        EXPECT_EQ(action.getTarget(), c.target) << c.action;
        EXPECT_EQ(action.getDetailString(), c.result) << c.action;
        EXPECT_EQ(*recorder.calls, c.calls) << c.action;
    }

    // Identities that parse copies.
    QVProtoActionPlayAudioDetail audio;
    audio.userDetail = user("op", "h");
    QVAction audioAction(act(8), QVPacket::serializeAsBytes(audio));
    ASSERT_TRUE(audioAction.parse(QVAction::Translate()));
    EXPECT_EQ(audioAction.getUserDetail().clientAddr, "h");
    // An audio action carries no camera, so its camera id has to remain at the default after a
    // successful parse.
    EXPECT_EQ(audioAction.getCameraId(), CameraId());

    QVAction serverAction(act(11), QVPacket::serializeAsBytes(server()));
    ASSERT_TRUE(serverAction.parse(QVAction::Translate()));
    EXPECT_EQ(serverAction.getServerDetail().serverAddr, "10.0.0.2");
    EXPECT_EQ(serverAction.getUserDetail().userName, "");

    // Parse copies both identities here, although the target text mentions the user alone. Code
    // that needs the camera of an overlay action should use getCameraId and not the target string.
    QVProtoActionCameraShowOverTextDetail text;
    text.cameraInfo = camera();
    text.userDetail = user("op", "h");
    QVAction textAction(act(7), QVPacket::serializeAsBytes(text));
    ASSERT_TRUE(textAction.parse(QVAction::Translate()));
    EXPECT_EQ(textAction.getCameraId(), CameraId(7, 2));
    EXPECT_EQ(textAction.getUserDetail().userId, "u1");
    EXPECT_EQ(textAction.getTarget(), "op(Clienth)");

    // For this action the record is the plain camera info itself, without a surrounding detail
    // type.
    QVAction cameraAction(act(3), QVPacket::serializeAsBytes(camera()));
    ASSERT_TRUE(cameraAction.parse(QVAction::Translate()));
    EXPECT_EQ(cameraAction.getCameraId(), CameraId(7, 2));
    EXPECT_EQ(cameraAction.getTarget(), "Cam(10.0.0.5)");

    // A failed parse leaves every identity at its start value.
    QVAction broken(act(1), SharedBuffer(std::string("\x0a\x05", 2)));
    EXPECT_FALSE(broken.parse(QVAction::Translate()));
    EXPECT_EQ(broken.getCameraId(), CameraId());
    EXPECT_EQ(broken.getSensorType(), 0);
}

TEST(Actions, FailuresIdentitiesAndCopies) {
    // Failure is expected for codes at and beyond the ends of the range, but also for action 2.
    // That one counts as a camera action in the source table above, so here it is the empty bytes
    // that make it fail. The texts must be empty strings, with no "-" as events have.
    for (int32_t code : {0, 20, -1, 2}) {
        QVAction action(act(code), SharedBuffer());
        EXPECT_FALSE(action.parse(QVAction::Translate())) << code;
        EXPECT_EQ(action.getTarget(), "") << code;
        EXPECT_EQ(action.getDetailString(), "") << code;
    }
    QVProtoEventIotControlDetail iot;
    // Sensor type 3 leads to the "Silence Alarm" text checked below, which needs no parameter, so
    // none is set.
    iot.type = static_cast<QVProtoIotSensorType>(3);
    iot.info = sensor();
    Recorder recorder;
    std::unique_ptr<QVAction> original(new QVAction(act(18), QVPacket::serializeAsBytes(iot)));
    ASSERT_TRUE(original->parse(recorder.fn()));
    EXPECT_EQ(original->getSensorType(), 3);
    EXPECT_EQ(original->getSensorId(), (IOTSensorId{"gw", "eui9"}));
    QVAction copy(*original);
    // Begins with a code that does not parse, so the texts read below can have come from nowhere
    // but the assignment.
    QVAction assigned(act(0), SharedBuffer());
    assigned = *original;
    // Destroyed before the copies are read, so they have to own their detail, their identities and
    // the translator they were parsed with.
    original.reset();
    for (QVAction* a : {&copy, &assigned}) {
        EXPECT_EQ(a->getDetailString(), "#<Silence Alarm>");
        EXPECT_EQ(a->getTarget(), "Hall(eui9)");
        EXPECT_EQ(a->getSensorId().euiId, "eui9");
    }
    QVProtoActionCameraOutputDetail output;
    output.cameraInfo = camera();
    QVAction camAction(act(4), QVPacket::serializeAsBytes(output));
    ASSERT_TRUE(camAction.parse(recorder.fn()));
    EXPECT_EQ(camAction.getCameraId(), CameraId(7, 2));
    // The output number was left at 0 and is printed outside the translated word, so a translation
    // supplies just "Output" and has no placeholder to fill.
    EXPECT_EQ(camAction.getDetailString(), "#<Output> 0");
}
