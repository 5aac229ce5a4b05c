/*
 * Turns one event record, chosen by a trigger number, into a title, a source, a sentence of detail
 * and the identities of the camera, sensor, user or server involved. The constructor builds a
 * typed record through the row of a trigger table, either by copying a record or by decoding
 * bytes. parse stores the translator, copies identities from the record and binds the row's
 * formatter; getDetailString runs that formatter on each request. The Base64 JSON form needs only
 * the trigger and the record, so it does not depend on parse. Copies own their record and
 * formatter binding.
 */
#include "qvprotocol/qvevent.h"

#include <utility>

#include "Base/Base64.h"
#include "Base/JsonValue.h"
#include "Base/OEMInfo.h"
#include "Base/StringEx.h"
#include "Base/Time.h"
#include "failsafe.h"
#include "qveventtext.h"
#include "qvprotocol/qveventdetail.h"

namespace Quorvel {
namespace Protocol {

using Public::Base::SharedBuffer;
using Public::Base::StringEx;
using Public::Base::Value;

// State behind one QVEvent. detailFormatter keeps a raw pointer to this object, so the object may
// not move after bind; QVEvent holds it on the heap and swaps it whole on assignment.
struct QVEvent::EventObjInternal {
    using Formatter = std::string (EventObjInternal::*)();

    // Null for a trigger without a row and for trigger 1002, whose row has no make function.
    std::shared_ptr<QVPacket> detail;
    QVProtoEventTrigger trigger;
    Translate translate;
    // Turns an error number into text for the ANR and time sync sentences. It may be empty, which
    // errorCodeText allows for.
    ErrorText errorText;
    Public::Base::Function<std::string()> detailFormatter;
    std::string source;
    QVProtoCameraInfo cameraInfo;
    IOTSensorId sensorId;
    QVProtoEventUserDetail userDetail;
    QVProtoEventServerDetail serverDetail;
    SharedBuffer extendParam;
    // Copied only for records filled with a status. At 0 getEventTypeString adds no status to the
    // name.
    int32_t happenStatus = 0;
    // The fillers write 1 for a camera, 2 for a sensor and 3 for third-party access; other sources
    // leave it at 0.
    QVProtoEventSourceType sourceType = static_cast<QVProtoEventSourceType>(0);
    // The operation behind detailFormatter, so that a copy binds it to itself.
    Formatter boundFormatter = nullptr;

    EventObjInternal(QVProtoEventTrigger code, std::shared_ptr<QVPacket> made)
        : detail(std::move(made)), trigger(code) {}

    // A copy owns a copy of the detail, and its formatter runs on the copy.
    EventObjInternal(const EventObjInternal& other)
        : detail(copiedDetail(other.detail, [&other] {
              return createEventDetail(other.trigger, other.detail.get(), SharedBuffer());
          })),
          trigger(other.trigger),
          translate(other.translate),
          errorText(other.errorText),
          source(other.source),
          cameraInfo(other.cameraInfo),
          sensorId(other.sensorId),
          userDetail(other.userDetail),
          serverDetail(other.serverDetail),
          extendParam(other.extendParam),
          happenStatus(other.happenStatus),
          sourceType(other.sourceType) {
        bind(other.boundFormatter);
    }
    // Memberwise assignment would leave the formatter pointing at the other object, so
    // QVEvent::operator= makes a new object through the copy constructor.
    EventObjInternal& operator=(const EventObjInternal&) = delete;

    // Passing null empties the formatter, which is how a copy of an event that was never parsed
    // stays without one.
    void bind(Formatter formatter) {
        boundFormatter = formatter;
        detailFormatter = formatter != nullptr ? Public::Base::Function<std::string()>(formatter, this)
                                               : Public::Base::Function<std::string()>();
    }

    template <typename R>
    const R* as() const {
        // Gives null for a missing record as well as for a record of another type, which lets each
        // formatter and filler guard itself with one test.
        return dynamic_cast<const R*>(detail.get());
    }

    // Text pieces.
    std::string tr(const std::string& text) const { return translateText(translate, text); }
    // Runs after translation, so the product name is put into whichever language the sentence is
    // in and the translator still sees the "%1" form.
    static std::string withOemName(const std::string& text) {
        return StringEx::replace(text, "%1", Public::Base::OEMInfo::getOemInfo().oemName);
    }
    // The number follows the word without a space, as in "#Region2". It is printed as given, so
    // callers that hold an index counted from 0 add 1 first.
    std::string numbered(const std::string& word, uint32_t n) const { return withHashPrefix(tr(word)) + numberText(n); }
    // Decides whether a sentence credits the software by its product name or the camera. Trigger
    // 221 is not listed, and its formatter uses oemSentence directly.
    bool isAnalytics() const {
        switch (static_cast<int32_t>(trigger)) {
            case 200: case 201: case 202: case 203: case 204: case 220: case 222:
                return true;
            default:
                return false;
        }
    }
    std::string cameraSentence() const { return tr("detected by camera."); }
    std::string oemSentence() const { return withOemName(tr("detected by %1.")); }
    std::string sourceSentence() const {
        return withOemName(tr(isAnalytics() ? "detected by %1." : "detected by camera."));
    }
    std::string errorCodeText(uint32_t code) const { return errorText ? errorText(code) : std::string(); }
    // Gives a text such as "object type(Human)" for the listed triggers and an empty one for
    // others, which formatVcaAlarmText uses to pick its sentence form. Values other than 0 and 1
    // are shown as Vehicle.
    std::string objectTypeText(QVProtoEventTrigger code, int32_t objectType) const {
        switch (static_cast<int32_t>(code)) {
            case 110: case 111: case 112: case 114: case 115: case 141: case 200: case 201: case 202: case 203:
            case 204: {
                const std::string label = tr("object type");
                const char* word = objectType == 0 ? "Unknown" : objectType == 1 ? "Human" : "Vehicle";
                return label + inParentheses(tr(word));
            }
            default:
                return std::string();
        }
    }
    // Only 1 and 2 have a word; any other status gives an empty text and so no suffix on the event
    // name.
    std::string statusText(int32_t status) const {
        return status == 1 ? tr("Start") : status == 2 ? tr("Stop") : std::string();
    }
    // "#" and the word of each counter above its threshold, with both values.
    std::string counterList(const std::vector<QVProtoEventPeopleCountValue>& values) const;
    // Shared by the four plate formatters so that a plate looks the same in each. The fixed bytes
    // in front belong to the text and stay outside the brackets.
    std::string plateItem(const QVProtoEventAnprDetail& anpr) const {
        return "\xE2\x80\x8E\xE2\x80\x8F" + inBrackets(anpr.plate);
    }
    // Brings its own trailing comma and space so that callers can insert it blindly: region 3
    // gives "#Region3, " and region 0 gives nothing.
    std::string anprRegionPart(const QVProtoEventAnprDetail& anpr) const {
        return anpr.regionNo != 0 ? numbered("Region", anpr.regionNo) + ", " : std::string();
    }
    // The mode of the record picks the recogniser, not the trigger. Only the sentence for mode 1
    // contains "%1", so the name replacement leaves the other English sentences as they are.
    std::string recogniserSentence(const QVProtoEventAnprDetail& anpr) const {
        const char* sentence = anpr.analyticsMode == 1   ? "detected by %1."
                               : anpr.analyticsMode == 3 ? "detected by Carmen Go."
                                                         : "detected by camera.";
        return withOemName(tr(sentence));
    }
    // A duration of 0 means that the event fires at once: 0 gives "Instant" and 10 gives "10
    // second(s)".
    std::string triggerCondition(uint32_t minDuration) const {
        return minDuration != 0 ? numberText(minDuration) + " " + tr("second(s)") : tr("Instant");
    }
    // The state text of a sensor or door of this trigger, null for a state without one.
    const char* stateText(int32_t type) const;
    // A translated template filled from the values; a template of "" gives "".
    std::string filled(const char* text, const std::vector<Value>& values) const {
        // Translation comes before filling because the translator needs the constant template as
        // its key. A text with names or numbers already in it would differ from event to event.
        return replacePlaceholders(tr(text), values);
    }

    // Camera alarms.
    std::string formatMotionDetectionText();
    std::string formatVcaAlarmText();
    std::string formatDetectedByCameraText();
    std::string formatExternalInputText();
    std::string formatLineCrossingText();
    // People counting.
    std::string formatPeopleCountingText();
    std::string formatRegionalPeopleCountingText();
    std::string formatGroupPeopleCountingText();
    // Faces and plates.
    std::string formatFaceRecognitionText();
    std::string formatAnprVehicleText();
    std::string formatAnprVisitorText();
    std::string formatAnprSpeedText();
    std::string formatAnprCongestionText();
    std::string formatAnprRetrogradeText();
    // Traffic and video stream.
    std::string formatNoPlatesText();
    std::string formatSpeedMonitoringText();
    std::string formatVideoLossText();
    std::string formatVideoPacketLostText();
    std::string formatVideoPacketResumedText();
    // Camera condition and AI box.
    std::string formatCameraOfflineText();
    std::string formatLowBatteryText();
    std::string formatNetDataOveruseText();
    std::string formatAiBoxDetectionText();
    // Users and exports.
    std::string formatExportFinishedText();
    std::string formatUserExpiredText();
    std::string formatUserNearExpiredText();
    std::string formatUserLoginText();
    std::string formatUserLoginFailedText();
    std::string formatUserLogoutText();
    // Recording, storage, ANR.
    std::string formatRecordFailureText();
    std::string formatDiskText();  // 521 full, 522 high load, 523 failure
    std::string formatAnrText();
    // Servers.
    std::string formatServerText();  // 531 start, 532 offline, 533 conflict
    std::string formatFailoverText();
    std::string formatLdapServerText();
    std::string formatTimeSyncText();
    // Outside sources.
    std::string formatClientTriggerText();
    std::string formatHttpEventText();
    std::string formatAccessControlText();
    std::string formatTimerEventText();
    // IoT sensors.
    std::string formatIotOccupancyText();
    template <typename R>
    std::string formatIotStateText();  // door sensor, smoke detector, smart button
    std::string formatIotElectronicSwitchText();
    std::string formatIotPeopleCountingText();
};

using Obj = QVEvent::EventObjInternal;

namespace {

// Texts chosen by trigger and state: door states of access control and of door sensors, smoke
// detectors, switches and smart buttons.
struct StateRow {
    int32_t trigger;
    int32_t type;
    const char* text;
};

// The meaning of a type depends on its trigger: 4 is a door kept open for 701 but switches turned
// off for 703. For trigger 600 the placeholders shift as well, since %1 is the door name in types
// 1 and 2 but the seconds in types 4 and 5, where the name moves to %2.
constexpr StateRow kStateTexts[] = {
    {600, 1, "Door opened, on\"%1\"."},
    {600, 2, "Door closed, on\"%1\"."},
    {600, 4, "Door keeps opened for %1s, on\"%2\"."},
    {600, 5, "Door keeps closed for %1s, on\"%2\"."},
    {701, 1, "Door opened, detected by sensor."},
    {701, 2, "Door closed, detected by sensor."},
    {701, 4, "Door keeps opened for %1s, detected by sensor."},
    {701, 5, "Door keeps closed for %1s, detected by sensor."},
    {702, 1, "Smoke alarming, detected by sensor."},
    {702, 2, "Smoke alarming finished, detected by sensor."},
    {703, 1, "All switches turn on, detected by sensor."},
    {703, 2, "All switches turn off, detected by sensor."},
    {703, 3, "Switches(%1) turn on, detected by sensor."},
    {703, 4, "Switches(%1) turn off, detected by sensor."},
    {704, 1, "Short button press, detected by sensor."},
    {704, 2, "Long button press, detected by sensor."},
    {704, 3, "Double button press, detected by sensor."},
};

// A text chosen by a code: the templates of the formatters that differ only in their text, and the
// client pages an export is made from.
struct CodeText {
    int32_t code;
    const char* text;
};

// The placeholder order is a contract with the callers. formatDiskText passes the volume name and
// then the server for 521 to 523, while formatServerText passes only the server for 531 to 533.
constexpr CodeText kTemplates[] = {
    {521, "Disk %1 is full on server \"%2\"."},
    {522, "Disk %1 is working with high load on server \"%2\"."},
    {523, "Disk %1 is not available on server \"%2\"."},
    {531, "Server %1 has started."},
    {532, "Server %1 is offline."},
    {533, "Server %1 has IP conflict with other device in network."},
};

// Falls back to an empty string and not to null, because the result is turned into a std::string,
// which must not be built from a null pointer.
const char* templateOf(int32_t trigger) {
    for (const CodeText& row : kTemplates)
        if (row.code == trigger) return row.text;
    return "";
}

// Client pages an export or backup is made from.
constexpr CodeText kExportPages[] = {
    {1, "Playback"},
    {2, "Video Search"},
    {3, "Video Synopsis"},
    {10, "ANPR Watch List"},
    {11, "License Plate Group"},
    {12, "ANPR Result Search"},
    {13, "Traffic Report"},
    {20, "People Counting Report"},
    {21, "People Counting - Regional Report"},
    {22, "Analytics - Group People Counting Report"},
    {23, "Analytics - Cross Line People Counting Report"},
    {24, "Analytics - Regional People Counting Report"},
    {25, "Iot Sensor Data Report"},
    {30, "Face Watch List"},
    {31, "Face Result"},
    {32, "Analytics Result Search"},
    {33, "Face Body Result"},
    {80, "Logs"},
    {82, "Manual System Configuration"},
    {83, "Auto System Configuration"},
    {84, "Action Search"},
    {85, "Alarm Search"},
    {86, "Event Search"},
};

// An unknown kind gives an empty word, which counterList tests before it calls the translator.
const char* counterWord(int32_t kind) {
    switch (kind) {
        case 1: return "In";
        case 2: return "Out";
        case 3: return "Capacity";
        case 4: return "Sum";
        default: return "";
    }
}

// Where a detail keeps its camera and its happen status.
template <typename R>
auto cameraOf(const R& d) -> decltype((d.cameraInfo)) { return d.cameraInfo; }
// Overloads are picked by which member the record has, since a return type that does not compile
// removes the candidate. The doubled parentheses in decltype make the result a reference into the
// record, so the camera is not copied here. A record matching two of these overloads would make
// the call ambiguous.
template <typename R>
auto cameraOf(const R& d) -> decltype((d.alarmDetail.cameraInfo)) { return d.alarmDetail.cameraInfo; }
template <typename R>
auto cameraOf(const R& d) -> decltype((d.anprDetail.cameraInfo)) { return d.anprDetail.cameraInfo; }
template <typename R>
auto cameraOf(const R& d) -> decltype((d.connectIssueDetail.cameraInfo)) { return d.connectIssueDetail.cameraInfo; }
// Casting inside decltype makes the result a plain int32_t, whatever type the status field has in
// the record.
template <typename R>
auto statusOf(const R& d) -> decltype(int32_t(d.hanppenStatus)) { return d.hanppenStatus; }
template <typename R>
auto statusOf(const R& d) -> decltype(int32_t(d.alarmDetail.hanppenStatus)) { return d.alarmDetail.hanppenStatus; }
// The user of a user record is the record itself; other records hold one.
inline const QVProtoEventUserDetail& userOf(const QVProtoEventUserDetail& d) { return d; }
template <typename R>
auto userOf(const R& d) -> decltype((d.userDetail)) { return d.userDetail; }
// Door records carry the seconds of their "kept" states.
template <typename R>
auto thresholdValues(const R& d, int) -> decltype(d.thresholds, std::vector<Value>()) { return {Value(d.thresholds)}; }
// Callers pass the literal 0, an int, so the overload above wins whenever the record has
// thresholds. A record without that member drops the int overload, and 0 converts to long here. A
// door record thus supplies its seconds, and a smoke or button record an empty list.
template <typename R>
std::vector<Value> thresholdValues(const R&, long) { return {}; }

// Leaves sourceType alone, so each filler decides for itself whether the event counts as a camera
// event.
void setCamera(Obj& o, const QVProtoCameraInfo& info) {
    o.cameraInfo = info;
    o.source = sourceTextOfCamera(info);
}
// Unlike setCamera this also sets the source type, since whatever uses it has a sensor as its
// source.
void setSensor(Obj& o, const QVProtoSensorInfo& info) {
    o.sensorId.gatewayId = info.sensorId.gatewayId;
    o.sensorId.euiId = info.sensorId.euiId;
    o.source = sourceTextOfSensor(info);
    o.sourceType = static_cast<QVProtoEventSourceType>(2);
}

// Fillers: copy the identities and the source of one detail kind; false without such a detail.
template <typename R, bool WithStatus>
bool fillCamera(Obj& o) {
    const R* d = o.as<R>();
    if (d == nullptr) return false;
    setCamera(o, cameraOf(*d));
    o.sourceType = static_cast<QVProtoEventSourceType>(1);
    // Must be if constexpr: for records without a happen status the call to statusOf would not
    // compile, even if it never ran. WithStatus in the table therefore may be true only for
    // records that have one.
    if constexpr (WithStatus) o.happenStatus = statusOf(*d);
    return true;
}

// The two expiry triggers, 411 and 412, show just the user name as source; the login and logout
// triggers use the fuller text of sourceTextOfUser.
template <typename R, bool NameOnly>
bool fillUser(Obj& o) {
    const R* d = o.as<R>();
    if (d == nullptr) return false;
    o.userDetail = userOf(*d);
    o.source = NameOnly ? o.userDetail.userName : sourceTextOfUser(o.userDetail);
    return true;
}

template <typename R>
bool fillSensor(Obj& o) {
    const R* d = o.as<R>();
    if (d == nullptr) return false;
    setSensor(o, d->info);
    return true;
}

// Checks that the record is there but copies nothing, so getSource shows "-" for trigger 1000.
template <typename R>
bool fillDetailOnly(Obj& o) {
    return o.as<R>() != nullptr;
}

// For a trigger that has no record at all. It must return true, because parse treats false as a
// failure and would not bind the formatter.
bool fillNothing(Obj&) { return true; }

bool fillGroupPeople(Obj& o) {
    const auto* d = o.as<QVProtoEventGroupPeopleDetail>();
    if (d == nullptr) return false;
    const uint32_t kind = static_cast<uint32_t>(d->sourceType);
    // Kinds 0 and 1 both mean a camera source and 2 a sensor. Any other kind keeps the default
    // source, yet filling still succeeds so that the detail text stays available.
    if (kind == 0 || kind == 1) {
        setCamera(o, d->cameraInfo);
        o.sourceType = static_cast<QVProtoEventSourceType>(1);
    } else if (kind == 2) {
        setSensor(o, d->sensorInfo);
    }
    return true;
}

bool fillExport(Obj& o) {
    const auto* d = o.as<QVProtoEventExportDetail>();
    if (d == nullptr) return false;
    o.userDetail = d->userDetail;
    // Kept as raw bytes here; base64JsonSource decodes its own copy of the notify when the JSON
    // form is asked for.
    o.extendParam = d->extendParam;
    o.source = sourceTextOfUser(d->userDetail);
    return true;
}

// The camera is the source of the event, while the server is stored apart for getServerDetail and
// also named in the sentence.
bool fillRecordFailure(Obj& o) {
    const auto* d = o.as<QVProtoEventRecordFailureDetail>();
    if (d == nullptr) return false;
    setCamera(o, d->cameraInfo);
    o.serverDetail = d->serverDetail;
    o.sourceType = static_cast<QVProtoEventSourceType>(1);
    return true;
}

bool fillVolume(Obj& o) {
    const auto* d = o.as<QVProtoEventVolumeDetail>();
    if (d == nullptr) return false;
    o.serverDetail = d->serverDetail;
    o.source = sourceTextOfVolume(*d);
    return true;
}

bool fillServer(Obj& o) {
    const auto* d = o.as<QVProtoEventServerDetail>();
    if (d == nullptr) return false;
    o.serverDetail = *d;
    o.source = sourceTextOfUser(*d);
    return true;
}

// The master stands for the event as server and source; the slave appears only in the text built
// by formatFailoverText.
bool fillFailover(Obj& o) {
    const auto* d = o.as<QVProtoEventFailoverDetail>();
    if (d == nullptr) return false;
    o.serverDetail = d->masterServerDetail;
    o.source = sourceTextOfUser(d->masterServerDetail);
    return true;
}

bool fillLdap(Obj& o) {
    const auto* d = o.as<QVProtoEventLdapServerDetail>();
    if (d == nullptr) return false;
    o.source = d->name + inParentheses(d->addr);
    return true;
}

bool fillAccess(Obj& o) {
    const auto* d = o.as<QVProtoEventThirdPartyAccessDetail>();
    if (d == nullptr) return false;
    o.source = d->name;
    o.sourceType = static_cast<QVProtoEventSourceType>(3);
    return true;
}

bool fillClientTrigger(Obj& o) {
    const auto* d = o.as<QVProtoEventClientTriggerDetail>();
    if (d == nullptr) return false;
    o.userDetail = d->userDetail;
    setCamera(o, d->cameraInfo);
    o.extendParam = SharedBuffer(d->extendParam);
    o.sourceType = static_cast<QVProtoEventSourceType>(1);
    return true;
}

bool fillAnr(Obj& o) {
    const auto* d = o.as<QVProtoEventAnrDetail>();
    if (d == nullptr) return false;
    setCamera(o, d->cameraInfo);
    o.serverDetail = d->serverDetail;
    return true;
}

// The source names the server although the event also carries a camera. setCamera would write the
// camera text into source, so the camera info is copied directly.
bool fillTimeSync(Obj& o) {
    const auto* d = o.as<QVProtoEventTimeSyncDetail>();
    if (d == nullptr) return false;
    o.cameraInfo = d->cameraInfo;
    o.source = sourceTextOfUser(d->serverDetail);
    return true;
}

// Fits makeDetail to the function pointer type of the table. Either record or bytes is supplied,
// depending on which QVEvent constructor ran; copying an event supplies the record.
template <typename R>
std::shared_ptr<QVPacket> makeAs(const QVPacket* record, const SharedBuffer& bytes) {
    return makeDetail<R>(record, bytes);
}

// One handled trigger: how its detail is made, what parse copies from it, and its detail text.
struct TriggerRow {
    int32_t trigger;
    std::shared_ptr<QVPacket> (*make)(const QVPacket*, const SharedBuffer&);  // null: no detail
    bool (*fill)(Obj&);
    Obj::Formatter format;
};

using Alarm = QVProtoEventAlarmDetail;
using Conn = QVProtoEventConnecIssueDetail;
using User = QVProtoEventUserDetail;

// The record type named in make must match the one that the filler and the formatter request from
// as(). On a mismatch the filler returns false and parse fails, or the formatter returns an empty
// text. Neighbouring numbers can need different records: 202 and 204 use the alarm record and 203
// the line crossing one. A new trigger needs a row here, and if its text comes from kTemplates or
// kStateTexts, an entry there too.
constexpr TriggerRow kTriggerRows[] = {
    {100, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatMotionDetectionText},
    {101, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatDetectedByCameraText},
    {113, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatDetectedByCameraText},
    {116, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatDetectedByCameraText},
    {110, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {111, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {112, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {115, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {117, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {118, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {141, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {200, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {201, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {202, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {204, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatVcaAlarmText},
    {142, makeAs<Alarm>, fillCamera<Alarm, true>, &Obj::formatNoPlatesText},
    {102, makeAs<QVProtoEventExternInputDetail>, fillCamera<QVProtoEventExternInputDetail, true>,
     &Obj::formatExternalInputText},
    {114, makeAs<QVProtoEventCrossLineDetail>, fillCamera<QVProtoEventCrossLineDetail, false>,
     &Obj::formatLineCrossingText},
    {203, makeAs<QVProtoEventCrossLineDetail>, fillCamera<QVProtoEventCrossLineDetail, false>,
     &Obj::formatLineCrossingText},
    {130, makeAs<QVProtoEventPeopleCountDetail>, fillCamera<QVProtoEventPeopleCountDetail, false>,
     &Obj::formatPeopleCountingText},
    {220, makeAs<QVProtoEventPeopleCountDetail>, fillCamera<QVProtoEventPeopleCountDetail, false>,
     &Obj::formatPeopleCountingText},
    {131, makeAs<QVProtoEventRegionPeopleDetail>, fillCamera<QVProtoEventRegionPeopleDetail, false>,
     &Obj::formatRegionalPeopleCountingText},
    {222, makeAs<QVProtoEventRegionPeopleDetail>, fillCamera<QVProtoEventRegionPeopleDetail, false>,
     &Obj::formatRegionalPeopleCountingText},
    {143, makeAs<QVProtoEventTrafficVioSpeedMonitorDetail>,
     fillCamera<QVProtoEventTrafficVioSpeedMonitorDetail, false>, &Obj::formatSpeedMonitoringText},
    {221, makeAs<QVProtoEventGroupPeopleDetail>, fillGroupPeople, &Obj::formatGroupPeopleCountingText},
    {223, makeAs<QVProtoEventAnprVehilcleDetail>, fillCamera<QVProtoEventAnprVehilcleDetail, false>,
     &Obj::formatAnprVehicleText},
    {224, makeAs<QVProtoEventAnprDetail>, fillCamera<QVProtoEventAnprDetail, false>, &Obj::formatAnprVisitorText},
    {225, makeAs<QVProtoEventAnprSpeedDetail>, fillCamera<QVProtoEventAnprSpeedDetail, false>,
     &Obj::formatAnprSpeedText},
    {226, makeAs<QVProtoEventAnprCongestionDetail>, fillCamera<QVProtoEventAnprCongestionDetail, true>,
     &Obj::formatAnprCongestionText},
    {227, makeAs<QVProtoEventAnprRetrogradeDetail>, fillCamera<QVProtoEventAnprRetrogradeDetail, false>,
     &Obj::formatAnprRetrogradeText},
    {300, makeAs<QVProtoEventVideoLossDetail>, fillCamera<QVProtoEventVideoLossDetail, false>,
     &Obj::formatVideoLossText},
    {311, makeAs<QVProtoEventVideoPacketLostDetail>, fillCamera<QVProtoEventVideoPacketLostDetail, false>,
     &Obj::formatVideoPacketLostText},
    {312, makeAs<Conn>, fillCamera<Conn, false>, &Obj::formatVideoPacketResumedText},
    {313, makeAs<Conn>, fillCamera<Conn, true>, &Obj::formatCameraOfflineText},
    {314, makeAs<QVProtoEventLowBatteryDetail>, fillCamera<QVProtoEventLowBatteryDetail, false>,
     &Obj::formatLowBatteryText},
    {315, makeAs<QVProtoEventNetDataOveruseDetail>, fillCamera<QVProtoEventNetDataOveruseDetail, false>,
     &Obj::formatNetDataOveruseText},
    {400, makeAs<QVProtoEventExportDetail>, fillExport, &Obj::formatExportFinishedText},
    {411, makeAs<User>, fillUser<User, true>, &Obj::formatUserExpiredText},
    {412, makeAs<QVProtoEventUserNearExpiredDetail>, fillUser<QVProtoEventUserNearExpiredDetail, true>,
     &Obj::formatUserNearExpiredText},
    {413, makeAs<User>, fillUser<User, false>, &Obj::formatUserLoginText},
    {414, makeAs<QVProtoEventUserLoginFailedDetail>, fillUser<QVProtoEventUserLoginFailedDetail, false>,
     &Obj::formatUserLoginFailedText},
    {415, makeAs<User>, fillUser<User, false>, &Obj::formatUserLogoutText},
    {500, makeAs<QVProtoEventRecordFailureDetail>, fillRecordFailure, &Obj::formatRecordFailureText},
    {521, makeAs<QVProtoEventVolumeDetail>, fillVolume, &Obj::formatDiskText},
    {522, makeAs<QVProtoEventVolumeDetail>, fillVolume, &Obj::formatDiskText},
    {523, makeAs<QVProtoEventVolumeDetail>, fillVolume, &Obj::formatDiskText},
    {531, makeAs<QVProtoEventServerDetail>, fillServer, &Obj::formatServerText},
    {532, makeAs<QVProtoEventServerDetail>, fillServer, &Obj::formatServerText},
    {533, makeAs<QVProtoEventServerDetail>, fillServer, &Obj::formatServerText},
    {541, makeAs<QVProtoEventFailoverDetail>, fillFailover, &Obj::formatFailoverText},
    {542, makeAs<QVProtoEventFailoverDetail>, fillFailover, &Obj::formatFailoverText},
    {543, makeAs<QVProtoEventLdapServerDetail>, fillLdap, &Obj::formatLdapServerText},
    {544, makeAs<QVProtoEventLdapServerDetail>, fillLdap, &Obj::formatLdapServerText},
    {600, makeAs<QVProtoEventThirdPartyAccessDetail>, fillAccess, &Obj::formatAccessControlText},
    {700, makeAs<QVProtoEventIotOccupancyDetail>, fillSensor<QVProtoEventIotOccupancyDetail>,
     &Obj::formatIotOccupancyText},
    {701, makeAs<QVProtoEventIotDoorSensorDetail>, fillSensor<QVProtoEventIotDoorSensorDetail>,
     &Obj::formatIotStateText<QVProtoEventIotDoorSensorDetail>},
    {702, makeAs<QVProtoEventIotSmokeDetectorDetail>, fillSensor<QVProtoEventIotSmokeDetectorDetail>,
     &Obj::formatIotStateText<QVProtoEventIotSmokeDetectorDetail>},
    {703, makeAs<QVProtoEventIotElectronicSwitchDetail>, fillSensor<QVProtoEventIotElectronicSwitchDetail>,
     &Obj::formatIotElectronicSwitchText},
    {704, makeAs<QVProtoEventIotSmartButtonDetail>, fillSensor<QVProtoEventIotSmartButtonDetail>,
     &Obj::formatIotStateText<QVProtoEventIotSmartButtonDetail>},
    {705, makeAs<QVProtoEventIotPeopleCountDetail>, fillSensor<QVProtoEventIotPeopleCountDetail>,
     &Obj::formatIotPeopleCountingText},
    {800, makeAs<QVProtoAlboxDetectionDetail>, fillCamera<QVProtoAlboxDetectionDetail, true>,
     &Obj::formatAiBoxDetectionText},
    {820, makeAs<QVProtoAlboxFaceCompareDetail>, fillCamera<QVProtoAlboxFaceCompareDetail, false>,
     &Obj::formatFaceRecognitionText},
    {1000, makeAs<QVProtoEventHttpEventDetail>, fillDetailOnly<QVProtoEventHttpEventDetail>,
     &Obj::formatHttpEventText},
    {1001, makeAs<QVProtoEventClientTriggerDetail>, fillClientTrigger, &Obj::formatClientTriggerText},
    {1002, nullptr, fillNothing, &Obj::formatTimerEventText},
    {8000, makeAs<QVProtoEventAnrDetail>, fillAnr, &Obj::formatAnrText},
    {8001, makeAs<QVProtoEventTimeSyncDetail>, fillTimeSync, &Obj::formatTimeSyncText},
};

// Null means an unknown trigger. Callers differ in what they make of it: createEventDetail gives
// no record, while parse still succeeds.
const TriggerRow* findRow(int32_t trigger) {
    for (const TriggerRow& row : kTriggerRows)
        if (row.trigger == trigger) return &row;
    return nullptr;
}

// Triggers of the roles that may not use every trigger.
constexpr int32_t kRestrictedRoleTriggers[] = {
    100, 101, 102, 110, 111, 112, 113, 114, 115, 116, 117, 118, 130, 131, 140, 141, 142, 143, 201, 202, 203,
    204, 220, 221, 222, 223, 224, 225, 226, 227, 800, 820, 700, 701, 702, 703, 704, 300, 311, 312, 313, 314,
    315, 500, 1001,
};

// The styled JSON text of a record, that of a null value for none; empty when it cannot be written
// (no memory for it).
SharedBuffer styledJsonOf(const QVPacket* record) {
    const Public::Base::JsonValue json = QVPacket::serializeAsJson(record);
    // A null JSON value is expected when there is no record, but for a real record it means that
    // writing failed. Testing both keeps the two cases apart.
    if (record != nullptr && json.isNull()) return SharedBuffer();
    return json.toStyledString(Public::Base::JsonValue::WriteStyle_Styled);
}

// The JSON text is always encoded, so an event without a record gives the encoded form of a null
// value and not an empty string.
std::string base64OfJson(const QVPacket* record) {
    return Public::Base::Base64::encode(styledJsonOf(record).toStdString());
}

}  // namespace

std::shared_ptr<QVPacket> createEventDetail(QVProtoEventTrigger trigger, const QVPacket* record,
                                            const SharedBuffer& bytes) {
    // The make pointer needs its own test because trigger 1002 has a row but no record type.
    const TriggerRow* row = findRow(trigger);
    if (row == nullptr || row->make == nullptr) return nullptr;
    return row->make(record, bytes);
}

// Text pieces.

const char* Obj::stateText(int32_t type) const {
    // Both keys must match, so a type number from one kind of device never picks the text of
    // another. Callers answer null with an empty detail text.
    for (const StateRow& row : kStateTexts)
        if (row.trigger == trigger && row.type == type) return row.text;
    return nullptr;
}

// Entries follow each other without a separator, in the order of the record. With In at 5 over a
// threshold of 3 and Out at 2 under 4, only "#In(5>3)" is produced.
std::string Obj::counterList(const std::vector<QVProtoEventPeopleCountValue>& values) const {
    std::string out;
    for (const QVProtoEventPeopleCountValue& v : values) {
        // A counter exactly at its threshold is left out, in line with the ">" printed below.
        if (v.value <= v.threshold) continue;
        const std::string word = counterWord(v.peopleCountType);
        out += withHashPrefix(word.empty() ? word : tr(word)) +
               inParentheses(numberText(v.value) + ">" + numberText(v.threshold));
    }
    return out;
}

// Camera alarms.

std::string Obj::formatMotionDetectionText() {
    const auto* d = as<QVProtoEventAlarmDetail>();
    if (d == nullptr) return "";
    // Here index 0 stands for no particular region and gives the sentence alone. Other values are
    // shown unchanged, so 2 gives "#Region2,detected by camera.", unlike in formatVcaAlarmText,
    // which counts from 0.
    if (d->index == 0) return tr("Detected by camera.");
    const std::string region = numbered("Region", d->index);
    return region + "," + cameraSentence();
}

std::string Obj::formatVcaAlarmText() {
    const auto* d = as<QVProtoEventAlarmDetail>();
    if (d == nullptr) return "";
    // The index counts from 0 in this record, so 0 is shown as region 1.
    const std::string region = numbered("Region", d->index + 1);
    const std::string object = objectTypeText(trigger, d->objectType);
    // With an object type the sentence continues in lower case: trigger 110, index 0 and type 1
    // give "#Region1,object type(Human), detected by camera." Triggers without one, such as 117,
    // use the capitalised sentence below, which is a separate key for the translator.
    if (!object.empty()) return region + "," + object + ", " + sourceSentence();
    return region + "," + withOemName(tr(isAnalytics() ? "Detected by %1." : "Detected by camera."));
}

std::string Obj::formatDetectedByCameraText() {
    // The record is only tested for presence, none of its fields being shown; a missing one gives
    // an empty text instead of a claim of detection.
    if (as<QVProtoEventAlarmDetail>() == nullptr) return "";
    return tr("Detected by camera.");
}

std::string Obj::formatExternalInputText() {
    const auto* d = as<QVProtoEventExternInputDetail>();
    if (d == nullptr) return "";
    const std::string input = numbered("Input ID", d->inputId);
    return input + ", " + cameraSentence();
}

std::string Obj::formatLineCrossingText() {
    const auto* d = as<QVProtoEventCrossLineDetail>();
    if (d == nullptr) return "";
    const std::string line = numbered("Line", d->lineNo);
    const std::string sentence = sourceSentence();
    const std::string object = objectTypeText(trigger, d->alarmDetail.objectType);
    return line + ", " + object + ", " + sentence;
}

// People counting.

std::string Obj::formatPeopleCountingText() {
    const auto* d = as<QVProtoEventPeopleCountDetail>();
    if (d == nullptr) return "";
    const std::string line = numbered("Line", d->alarmDetail.index + 1);
    const std::string counters = counterList(d->values);
    return line + "," + counters + ", " + sourceSentence();
}

std::string Obj::formatRegionalPeopleCountingText() {
    const auto* d = as<QVProtoEventRegionPeopleDetail>();
    if (d == nullptr) return "";
    std::string text = numbered("Region", d->regionNo);
    // A configured number of 0 switches this check off: the first branch excludes it, and an
    // unsigned count cannot lie below it. With 7 people against 5 the text gains "#Max. People
    // Stay(7>5)", with 3 against 5 "#Min. People Stay(3<5)", and with 5 neither.
    if (d->stayNum > d->stayConfigNum && d->stayConfigNum != 0)
        text += ", " + withHashPrefix(tr("Max. People Stay")) +
                inParentheses(numberText(d->stayNum) + ">" + numberText(d->stayConfigNum));
    else if (d->stayNum < d->stayConfigNum)
        text += ", " + withHashPrefix(tr("Min. People Stay")) +
                inParentheses(numberText(d->stayNum) + "<" + numberText(d->stayConfigNum));
    // Independent of the head count above, so one sentence can report both limits. Here too a
    // configured 0 means no limit.
    if (d->stayMaxTime > d->stayMaxConfigTime && d->stayMaxConfigTime != 0)
        text += ", " + withHashPrefix(tr("Max. Length of Stay")) +
                inParentheses(numberText(d->stayMaxTime) + ">" + numberText(d->stayMaxConfigTime));
    return text + ", " + sourceSentence();
}

std::string Obj::formatGroupPeopleCountingText() {
    const auto* d = as<QVProtoEventGroupPeopleDetail>();
    if (d == nullptr) return "";
    const std::string stay = withHashPrefix(tr("People Stay")) +
                             inParentheses(numberText(d->stayCount) + ">" + numberText(d->stayConfigCount));
    // Uses oemSentence because sourceSentence would credit the camera: trigger 221 is not among
    // the numbers in isAnalytics.
    return inBrackets(d->groupName) + ", " + stay + ", " + oemSentence();
}

// Faces and plates.

std::string Obj::formatFaceRecognitionText() {
    const auto* d = as<QVProtoAlboxFaceCompareDetail>();
    if (d == nullptr) return "";
    // A face counts as a stranger only if number, name and department are all empty. One known
    // field is enough for the full text, in which the empty fields simply leave gaps.
    if (d->personNo.empty() && d->personName.empty() && d->departmentName.empty()) {
        const std::string stranger = tr("Stranger");
        return stranger + ", " + tr("detected by AI Box.");
    }
    std::vector<std::string> groups;
    for (const QVProtoFaceGroupValue& g : d->values) groups.push_back(g.name);
    return d->personName + inBrackets(d->personNo) + ", #" + joinTexts(groups, ";") + ", #" + d->departmentName +
           ", " + tr("detected by AI Box.");
}

std::string Obj::formatAnprVehicleText() {
    const auto* d = as<QVProtoEventAnprVehilcleDetail>();
    if (d == nullptr) return "";
    // A plate may belong to several groups, which are listed with semicolons. The region part is
    // empty for region 0 and otherwise ends in its own comma, so it sits directly in front of the
    // sentence.
    const std::string region = anprRegionPart(d->anprDetail);
    std::vector<std::string> groups;
    for (const QVProtoPlateGroupTypeInfo& g : d->groupInfos) groups.push_back(g.groupName);
    const std::string sentence = recogniserSentence(d->anprDetail);
    return plateItem(d->anprDetail) + ", #" + joinTexts(groups, "; ") + ", " + region + sentence;
}

std::string Obj::formatAnprVisitorText() {
    const auto* d = as<QVProtoEventAnprDetail>();
    if (d == nullptr) return "";
    const std::string region = anprRegionPart(*d);
    return plateItem(*d) + ", " + region + recogniserSentence(*d);
}

std::string Obj::formatAnprSpeedText() {
    const auto* d = as<QVProtoEventAnprSpeedDetail>();
    if (d == nullptr) return "";
    std::string limit;
    // The side on which the value lies chooses the limit: 80 against 60 is reported as the
    // maximum, 20 against 30 as the minimum. Equal values leave the limit part empty.
    if (d->value > d->threshold)
        limit = withHashPrefix(tr("Max. Speed Limit")) + inParentheses(speedText(d->value) + ">" + speedText(d->threshold));
    else if (d->value < d->threshold)
        limit = withHashPrefix(tr("Min. Speed Limit")) + inParentheses(speedText(d->value) + "<" + speedText(d->threshold));
    // Calls numbered directly and not anprRegionPart, so the region is printed here even when it
    // is 0.
    const std::string region = numbered("Region", d->anprDetail.regionNo);
    return plateItem(d->anprDetail) + ", " + limit + ", " + region + ", " + cameraSentence();
}

std::string Obj::formatAnprCongestionText() {
    const auto* d = as<QVProtoEventAnprCongestionDetail>();
    if (d == nullptr) return "";
    const std::string word = tr("Vehice Capacity");
    // The sign follows the happen status, not a comparison of the two numbers: status 1 prints ">"
    // and 2 prints "<". The same status also reaches the event name as Start or Stop, because this
    // trigger is filled with its status. Any other status leaves just the translated word.
    std::string part = word;
    if (d->hanppenStatus == 1)
        part = withHashPrefix(word) + inParentheses(numberText(d->value) + ">" + numberText(d->threshold));
    else if (d->hanppenStatus == 2)
        part = withHashPrefix(word) + inParentheses(numberText(d->value) + "<" + numberText(d->threshold));
    return part + ", " + cameraSentence();
}

std::string Obj::formatAnprRetrogradeText() {
    const auto* d = as<QVProtoEventAnprRetrogradeDetail>();
    if (d == nullptr) return "";
    // Directions 1 and 2 have their own words; any other value repeats the label as a neutral
    // filler, so the parentheses are never empty in English.
    const std::string direction =
        tr(d->direction == 2 ? "Away" : d->direction == 1 ? "Approach" : "Retrograde Direction");
    const std::string label = withHashPrefix(tr("Retrograde Direction"));
    const std::string region = numbered("Region", d->anprDetail.regionNo);
    return plateItem(d->anprDetail) + ", " + label + inParentheses(direction) + ", " + region + ", " +
           cameraSentence();
}

// Traffic and video stream.

std::string Obj::formatNoPlatesText() {
    const auto* d = as<QVProtoEventAlarmDetail>();
    if (d == nullptr) return "";
    // The number goes in after translation, which lets each language place the region where it
    // fits. The index is shown without adding 1.
    const std::string plates = StringEx::replace(tr("No Plates(Region %1)"), "%1", numberText(d->index));
    return plates + ", " + cameraSentence();
}

std::string Obj::formatSpeedMonitoringText() {
    const auto* d = as<QVProtoEventTrafficVioSpeedMonitorDetail>();
    if (d == nullptr) return "";
    const std::string region = tr("Region") + ":" + numberText(d->regionNo);
    const std::string vehicleLabel = tr("Vehicle Type");
    const std::string vehicle = vehicleLabel + ":" + tr(d->vehicleType);
    // The comparison is added only when the speed differs from the threshold: 80 against 60 gives
    // "Speed:80>60", while equal values leave the bare word.
    std::string speed = tr("Speed");
    if (d->speed > d->speedThreshold)
        speed += ":" + numberText(d->speed) + ">" + numberText(d->speedThreshold);
    else if (d->speed < d->speedThreshold)
        speed += ":" + numberText(d->speed) + "<" + numberText(d->speedThreshold);
    return region + ", " + vehicle + "," + speed + "," + cameraSentence();
}

// A minimum duration of 0 gives "Video Loss(Trigger Condition:Instant)" before the product
// sentence. The pieces are translated one by one, so their order is the same in each language.
std::string Obj::formatVideoLossText() {
    const auto* d = as<QVProtoEventVideoLossDetail>();
    if (d == nullptr) return "";
    const std::string loss = tr("Video Loss");
    const std::string label = tr("Trigger Condition");
    const std::string condition = triggerCondition(d->minDuration);
    return loss + inParentheses(label + ":" + condition) + ", " + oemSentence();
}

std::string Obj::formatVideoPacketLostText() {
    const auto* d = as<QVProtoEventVideoPacketLostDetail>();
    if (d == nullptr) return "";
    const std::string lost = tr("Video Packet Lost");
    const std::string label = tr("Trigger Condition");
    const std::string condition = triggerCondition(d->minDuration);
    // The rate is printed with a percent sign and not scaled: a lostRate of 5 with a duration of
    // 10 reads "Video Packet Lost 5% (Trigger Condition:10 second(s))".
    return lost + " " + numberText(d->lostRate) + "% " + inParentheses(label + ":" + condition) + ", " +
           oemSentence();
}

// A fixed sentence that reads nothing from the record, so no null test is needed.
std::string Obj::formatVideoPacketResumedText() {
    return tr("Video Packets have been received normally in last 1 minute.");
}

// Camera condition and AI box.

std::string Obj::formatCameraOfflineText() { return withOemName(tr("Detected by %1")); }

std::string Obj::formatLowBatteryText() {
    const auto* d = as<QVProtoEventLowBatteryDetail>();
    if (d == nullptr) return "";
    const std::string sentence = cameraSentence();
    const std::string text = tr("Low Battery(Remain %1)");
    // Both parts are translated separately and joined first, and the placeholder is then filled in
    // the joined text.
    return replacePlaceholders(text + ", " + sentence, {Value(d->battery)});
}

std::string Obj::formatNetDataOveruseText() {
    const auto* d = as<QVProtoEventNetDataOveruseDetail>();
    if (d == nullptr) return "";
    // The plan type is itself a word for the translator, so it is translated before it goes in as
    // a value; the two amounts go in as they are.
    const std::string plan = tr(d->planType);
    const std::string sentence = cameraSentence();
    const std::string text = tr("Network Data Overuse(Plan type:%1, total:%2, used:%3)");
    return replacePlaceholders(text + ", " + sentence, {Value(plan), Value(d->dataPlan), Value(d->dataUsage)});
}

std::string Obj::formatAiBoxDetectionText() {
    if (as<QVProtoAlboxDetectionDetail>() == nullptr) return "";
    return tr("Detected by AI Box.");
}

// Users and exports.

std::string Obj::formatExportFinishedText() {
    const auto* d = as<QVProtoEventExportDetail>();
    if (d == nullptr) return "";
    // Stays empty for an export type missing from the table, and the sentence then shows empty
    // parentheses in place of a page.
    std::string page;
    for (const CodeText& row : kExportPages)
        if (row.code == d->exportType) page = tr(row.text);
    return filled("User[%1] export/backup finished(%2) at %3.",
                  {Value(d->userDetail.userName), Value(page), Value(d->userDetail.clientAddr)});
}

// The user formatters from here on share one pattern: an empty text without a record, otherwise a
// template whose values must be listed in placeholder order. Triggers 411, 413 and 415 hold the
// user as the record itself, while the near-expiry and failed login records keep it in userDetail
// beside a count.
std::string Obj::formatUserExpiredText() {
    const auto* d = as<QVProtoEventUserDetail>();
    return d == nullptr ? "" : filled("User[%1] has Expired.", {Value(d->userName)});
}

std::string Obj::formatUserNearExpiredText() {
    const auto* d = as<QVProtoEventUserNearExpiredDetail>();
    return d == nullptr ? ""
                        : filled("User[%1] will expire in %2 days.", {Value(d->userDetail.userName), Value(d->days)});
}

std::string Obj::formatUserLoginText() {
    const auto* d = as<QVProtoEventUserDetail>();
    return d == nullptr ? "" : filled("User[%1] login succeeded at %2.", {Value(d->userName), Value(d->clientAddr)});
}

std::string Obj::formatUserLoginFailedText() {
    const auto* d = as<QVProtoEventUserLoginFailedDetail>();
    return d == nullptr ? ""
                        : filled("User[%1] login failed(total %2 times).",
                                 {Value(d->userDetail.userName), Value(d->failedCount)});
}

std::string Obj::formatUserLogoutText() {
    const auto* d = as<QVProtoEventUserDetail>();
    return d == nullptr ? "" : filled("User[%1] logout.", {Value(d->userName)});
}

// Recording, storage, ANR.

std::string Obj::formatRecordFailureText() {
    const auto* d = as<QVProtoEventRecordFailureDetail>();
    if (d == nullptr) return "";
    std::string text;
    // Each stream with a nonzero error code adds its own bracketed name, so one or both can
    // precede the colon.
    if (d->mainStreamStatus.errcode != 0) text += inBrackets(tr("Primary Stream"));
    if (d->subStreamStatus.errcode != 0) text += inBrackets(tr("Secondary Stream"));
    text += ":" + tr("Recording failed on server \"%1\".");
    // The stream names are already in the text when it is filled; the server is the only value,
    // for the %1 of the sentence.
    return replacePlaceholders(text, {Value(sourceTextOfUser(d->serverDetail))});
}

std::string Obj::formatDiskText() {
    const auto* d = as<QVProtoEventVolumeDetail>();
    if (d == nullptr) return "";
    // The trigger picks one of three templates, and all of them take the volume as %1 and the
    // server as %2.
    return filled(templateOf(trigger), {Value(d->volumeName), Value(sourceTextOfUser(d->serverDetail))});
}

std::string Obj::formatAnrText() {
    const auto* d = as<QVProtoEventAnrDetail>();
    if (d == nullptr) return "";
    // A failure shows the reason on a second line and leaves out the recording time. Without an
    // error text function only the closing full stop remains there.
    if (d->errCode != 0) {
        const std::string failed = tr("ANR returning failed.");
        return failed + "\r\n" + errorCodeText(static_cast<uint32_t>(d->errCode)) + ".";
    }
    const std::string finished = tr("ANR returning finished.");
    const std::string label = tr("Recording Time");
    const char* pattern = "yyyy/MM/dd HH:mm:ss";
    // Start and stop use the same pattern and are joined by "~", so the range shows the full date
    // on both sides.
    const std::string range =
        Public::Base::Time(d->startTime).format(pattern) + "~" + Public::Base::Time(d->stopTime).format(pattern);
    return finished + "\r\n" + label + ":" + range + ".";
}

// Servers.

std::string Obj::formatServerText() {
    const auto* d = as<QVProtoEventServerDetail>();
    if (d == nullptr) return "";
    return filled(templateOf(trigger), {Value(sourceTextOfUser(*d))});
}

std::string Obj::formatFailoverText() {
    const auto* d = as<QVProtoEventFailoverDetail>();
    if (d == nullptr) return "";
    const std::string master = tr("Master");
    const std::string slave = tr("Slave");
    // Only 541 and 542 lead here, so anything but 541 means the failover has ended.
    const std::string status = tr(trigger == 541 ? "Failover started." : "Failover finished.");
    return master + ":" + sourceTextOfUser(d->masterServerDetail) + "\r\n" + slave + ":" +
           sourceTextOfUser(d->slaveServerDetail) + "\r\n" + status;
}

std::string Obj::formatLdapServerText() {
    const auto* d = as<QVProtoEventLdapServerDetail>();
    if (d == nullptr) return "";
    // Serves triggers 543 and 544. Name and address are passed as separate values, while the
    // source text built by fillLdap already joins them.
    return filled(trigger == 543 ? "LDAP Server %1(%2) has started." : "LDAP Server %1(%2) is offline.",
                  {Value(d->name), Value(d->addr)});
}

std::string Obj::formatTimeSyncText() {
    const auto* d = as<QVProtoEventTimeSyncDetail>();
    if (d == nullptr) return "";
    // Error code 0 is success and ends here; otherwise the error text follows on its own line, as
    // in formatAnrText.
    if (d->errCode == 0) return tr("Auto Sync. Succeeded.");
    const std::string error = errorCodeText(static_cast<uint32_t>(d->errCode));
    return tr("Auto Sync. Failed.") + "\r\n" + error + ".";
}

// Outside sources.

std::string Obj::formatClientTriggerText() {
    const auto* d = as<QVProtoEventClientTriggerDetail>();
    if (d == nullptr) return "";
    const std::string text = tr("Client Trigger(Remark:%1) pressed by user[%2].");
    // An empty remark is replaced by a dash so that the sentence does not show an empty place
    // after the colon.
    const std::string remark = d->remark.empty() ? "-" : d->remark;
    return replacePlaceholders(text, {Value(remark), Value(d->userDetail.userName)});
}

std::string Obj::formatHttpEventText() {
    const auto* d = as<QVProtoEventHttpEventDetail>();
    if (d == nullptr) return "";
    const std::string source = tr("Source");
    const std::string caption = tr("Caption");
    const std::string description = tr("Description");
    // Returns a new string by value, since one of the two results is a temporary. An event with
    // only a caption "Door" reads "Source(-);Caption(Door);Description(-)".
    auto orDash = [](const std::string& v) { return v.empty() ? std::string("-") : v; };
    return source + inParentheses(orDash(d->source)) + ";" + caption + inParentheses(orDash(d->caption)) + ";" +
           description + inParentheses(orDash(d->description));
}

std::string Obj::formatAccessControlText() {
    const auto* d = as<QVProtoEventThirdPartyAccessDetail>();
    if (d == nullptr) return "";
    const char* text = stateText(d->type);
    if (text == nullptr) return "";
    // The two kept states take the seconds first and the name second. With 30 seconds and a door
    // named Gate, type 4 gives the text: Door keeps opened for 30s, on"Gate". The other states
    // have the name as their only value.
    if (d->type == 4 || d->type == 5) return filled(text, {Value(d->thresholds), Value(d->name)});
    return filled(text, {Value(d->name)});
}

std::string Obj::formatTimerEventText() { return tr("Triggered by system."); }

// IoT sensors.

std::string Obj::formatIotOccupancyText() {
    const auto* d = as<QVProtoEventIotOccupancyDetail>();
    if (d == nullptr) return "";
    // The comparison is put together first and passed as one value, so 7 against 5 gives "#Max.
    // People Stay(7>5), detected by sensor." The "#" is part of the template here. Equal numbers
    // give no text at all.
    if (d->stayNum > d->stayConfigNum)
        return filled("#Max. People Stay(%1), detected by sensor.",
                      {Value(numberText(d->stayNum) + ">" + numberText(d->stayConfigNum))});
    if (d->stayNum < d->stayConfigNum)
        return filled("#Min. People Stay(%1), detected by sensor.",
                      {Value(numberText(d->stayNum) + "<" + numberText(d->stayConfigNum))});
    return "";
}

template <typename R>
std::string Obj::formatIotStateText() {
    const R* d = as<R>();
    if (d == nullptr) return "";
    const char* text = stateText(d->type);
    // For doors the seconds are passed whatever the state, though only the templates of types 4
    // and 5 have a place for them. The literal 0 selects the overload of thresholdValues.
    return text == nullptr ? "" : filled(text, thresholdValues(*d, 0));
}

std::string Obj::formatIotElectronicSwitchText() {
    const auto* d = as<QVProtoEventIotElectronicSwitchDetail>();
    if (d == nullptr) return "";
    const char* text = stateText(d->type);
    if (text == nullptr) return "";
    // Types 1 and 2 speak of all switches and have no placeholder, so the index list matters only
    // for 3 and 4.
    if (d->type != 3 && d->type != 4) return tr(text);
    std::vector<std::string> items;
    // Indexes count from 0: 0 and 2 with type 3 give "Switches(#1,#3) turn on, detected by
    // sensor."
    for (uint32_t index : d->switchIndexs) items.push_back(withHashPrefix(numberText(index + 1)));
    return filled(text, {Value(joinTexts(items, ","))});
}

// Uses the same counter list as the camera counters but names no line, since the sensor record
// goes without one here.
std::string Obj::formatIotPeopleCountingText() {
    const auto* d = as<QVProtoEventIotPeopleCountDetail>();
    if (d == nullptr) return "";
    const std::string counters = counterList(d->values);
    return counters + "," + tr("detected by sensor.");
}

// QVEvent.

QVEvent::QVEvent(QVProtoEventTrigger trigger, const QVPacket* detail)
    : internal_(new EventObjInternal(trigger, createEventDetail(trigger, detail, SharedBuffer()))) {}

// Takes the serialised form, where the constructor above takes a record that already exists. An
// unknown trigger leaves the event without a record in both.
QVEvent::QVEvent(QVProtoEventTrigger trigger, const SharedBuffer& detail)
    : internal_(new EventObjInternal(trigger, createEventDetail(trigger, nullptr, detail))) {}

// The internal state is duplicated, record included, so a later parse of one event does not affect
// the other.
QVEvent::QVEvent(const QVEvent& other) : internal_(new EventObjInternal(*other.internal_)) {}

QVEvent& QVEvent::operator=(const QVEvent& other) {
    // The new state is complete before the old one is released, so a copy that throws leaves this
    // event as it was. References handed out earlier by the getters end here.
    if (this != &other) internal_.reset(new EventObjInternal(*other.internal_));
    return *this;
}

QVEvent::~QVEvent() = default;

// Needed before source, identities and detail text are of use. It may be called again, for example
// to change the language, as texts are built from the stored translator on request.
bool QVEvent::parse(const Translate& translate, const ErrorText& errorText) {
    EventObjInternal& o = *internal_;
    return orFailure(false, [&] {
        o.translate = translate;
        o.errorText = errorText;
        const TriggerRow* row = findRow(o.trigger);
        // An unknown trigger is not an error: the event still has its name, while the source shows
        // "-" and the detail stays empty. A known trigger whose record is missing or of the wrong
        // type fails on the next line.
        if (row == nullptr) return true;
        if (!row->fill(o)) return false;
        // Bound only after the filler has succeeded, so a failed first parse leaves
        // getDetailString empty.
        o.bind(row->format);
        return true;
    });
}

std::vector<QVProtoEventTrigger> QVEvent::getSupportTriggersByRoleType(QVProtoUserRoleType role, bool& all) {
    // Roles 1 and 2 may use every trigger, and this is told by the flag alone with an empty list.
    // Callers must therefore read all before the list, or they would take full rights for none.
    all = role == 1 || role == 2;
    std::vector<QVProtoEventTrigger> triggers;
    if (all) return triggers;
    for (int32_t code : kRestrictedRoleTriggers) triggers.push_back(static_cast<QVProtoEventTrigger>(code));
    return triggers;
}

std::string QVEvent::getEventTypeString() {
    const EventObjInternal& o = *internal_;
    std::string name = EventAlarmType::getEventTriggerTypeStr(o.trigger);
    // The translator is not called for a trigger without a name. A status can still follow, as in
    // a name with "Start" or "Stop" in brackets.
    if (!name.empty()) name = o.tr(name);
    const std::string status = o.statusText(o.happenStatus);
    return status.empty() ? name : name + inBrackets(status);
}

std::string QVEvent::getDetailString() {
    return internal_->detailFormatter ? internal_->detailFormatter() : std::string();
}

// The dash is only put in on reading; the stored source stays empty, which is also its state
// before parse.
std::string QVEvent::getSource() { return internal_->source.empty() ? "-" : internal_->source; }

// Put together from the camera info on each call and returned by value, so it outlives the event,
// unlike the references returned below.
CameraId QVEvent::getCameraId() {
    return CameraId(internal_->cameraInfo.id.deviceId, internal_->cameraInfo.id.channelId);
}

const IOTSensorId& QVEvent::getSensorId() { return internal_->sensorId; }
const QVProtoCameraInfo& QVEvent::getCameraInfo() { return internal_->cameraInfo; }
const QVProtoEventUserDetail& QVEvent::getUserDetail() { return internal_->userDetail; }
const QVProtoEventServerDetail& QVEvent::getServerDetail() { return internal_->serverDetail; }
const SharedBuffer& QVEvent::getExtendParam() { return internal_->extendParam; }
QVProtoEventSourceType QVEvent::getSourceType() { return internal_->sourceType; }

namespace {

std::string base64JsonSource(const Obj& o) {
    // Only an export carries a serialised notify that has to be opened up first; the other records
    // are written as they are, a missing one included.
    if (o.trigger != 400) return base64OfJson(o.detail.get());
    // The notify inside an export detail is shown as its JSON text; the held detail stays as it is.
    const auto* held = o.as<QVProtoEventExportDetail>();
    if (held == nullptr) return "";
    QVProtoEventExportNotify notify;
    const SharedBuffer& bytes = held->extendParam;
    // The notify must decode, or the result is empty. An empty buffer is passed as null with its
    // size of 0, so buf() is called only when there are bytes.
    if (!QVPacket::parseFromPtr(bytes.empty() ? nullptr : bytes.buf(), bytes.size(), notify, false)) return "";
    QVProtoEventExportDetail shown(*held);
    shown.extendParam = styledJsonOf(&notify);
    // A notify that was decoded but could not be written as JSON also ends in an empty result, not
    // in an export shown with part of its content lost.
    if (shown.extendParam.empty()) return "";
    return base64OfJson(&shown);
}

}  // namespace

// A failure caught by orFailure gives the same empty string as an export that cannot be decoded,
// so callers cannot tell the two apart.
std::string QVEvent::getBase64JsonSource() {
    return orFailure(std::string(), [this] { return base64JsonSource(*internal_); });
}

}  // namespace Protocol
}  // namespace Quorvel
