/*
 * Turns one action record, chosen by an action number, into what is shown about it: a target text,
 * a result text and the camera, sensor, user or server identities. The constructor decodes the
 * bytes into a typed record through a row of the action table. parse then copies identities out of
 * that record and binds the row's text functions, so before parse the getters give empty or
 * default values. Texts are built on request from the held record and the translator, and a copied
 * action works on its own record and its own bindings.
 */
#include <utility>

#include "failsafe.h"
#include "qveventtext.h"
#include "qvprotocol/qvevent.h"
#include "qvprotocol/qveventdetail.h"
#include "qvprotocol/qvprotoiot.pb.h"

namespace Quorvel {
namespace Protocol {

using Public::Base::SharedBuffer;
using Public::Base::Value;

// State behind one QVAction. Its formatters hold a raw pointer to this object, so it must keep its
// address once bind has run; QVAction holds it on the heap and replaces it whole on assignment.
struct QVAction::ActionObjInternal {
    using Formatter = std::string (ActionObjInternal::*)();

    // Null when the action number has no row in the table; as() then gives null too.
    std::shared_ptr<QVPacket> detail;
    QVProtoEventAction action;
    Public::Base::Function<std::string()> detailFormatter;
    Public::Base::Function<std::string()> targetFormatter;
    // Set by parse and consulted each time a text is built, not once in advance.
    Translate translate;
    // Written by parse when the target is plain data. While it is empty, getTarget turns to
    // targetFormatter.
    std::string target;
    CameraId cameraId;
    IOTSensorId sensorId;
    QVProtoIotSensorType sensorType = static_cast<QVProtoIotSensorType>(0);
    QVProtoEventUserDetail userDetail;
    QVProtoEventServerDetail serverDetail;
    // The operations behind the two formatters, so that a copy binds them to itself.
    Formatter boundDetail = nullptr;
    Formatter boundTarget = nullptr;

    ActionObjInternal(QVProtoEventAction code, std::shared_ptr<QVPacket> made) : detail(std::move(made)), action(code) {}
    ActionObjInternal(const ActionObjInternal& other);
    // Memberwise assignment would copy formatters that still point at the other object, so
    // QVAction assigns by building a new object with the copy constructor.
    ActionObjInternal& operator=(const ActionObjInternal&) = delete;

    // A null operation leaves its formatter empty, which the getters test before calling. The
    // plain operations are stored beside the callables because a callable bound to one object
    // cannot be bound again to a copy.
    void bind(Formatter detailOp, Formatter targetOp) {
        boundDetail = detailOp;
        boundTarget = targetOp;
        detailFormatter = detailOp != nullptr ? Public::Base::Function<std::string()>(detailOp, this)
                                              : Public::Base::Function<std::string()>();
        targetFormatter = targetOp != nullptr ? Public::Base::Function<std::string()>(targetOp, this)
                                              : Public::Base::Function<std::string()>();
    }

    template <typename R>
    const R* as() const {
        // dynamic_cast gives null both for a missing record and for one of another type, so
        // callers need a single null test.
        return dynamic_cast<const R*>(detail.get());
    }
    std::string tr(const std::string& text) const { return translateText(translate, text); }
    std::string hashTr(const std::string& text) const { return withHashPrefix(tr(text)); }

    std::string formatAddTagResult();
    std::string formatAlarmOutputResult();
    std::string formatPresetResult();
    std::string formatShowTextResult();
    std::string formatPlayAudioResult();
    std::string formatSendEmailResult();
    std::string formatDeviceControlResult();
    std::string formatLiveNoticeResult();
    std::string formatIotControlResult();
    std::string formatClientTarget();
    std::string formatEmailTarget();
    std::string formatIotControlTarget();
};

using Act = QVAction::ActionObjInternal;

namespace {

// Gives makeDetail the plain signature that the table stores. Callers pass either a record to copy
// or bytes to decode, with the other one null or empty.
template <typename R>
std::shared_ptr<QVPacket> actionAs(const QVPacket* record, const SharedBuffer& bytes) {
    return makeDetail<R>(record, bytes);
}

template <typename R>
void setCamera(Act& o, const R& d) {
    o.cameraId = CameraId(d.cameraInfo.id.deviceId, d.cameraInfo.id.channelId);
    o.target = sourceTextOfCamera(d.cameraInfo);
}

// Fillers: copy the identities and the target of one action kind; false without its record.
template <typename R>
bool fillCamera(Act& o) {
    const R* d = o.as<R>();
    if (d == nullptr) return false;
    setCamera(o, *d);
    return true;
}

// For actions whose whole record is a camera, so the identity is read from the record itself and
// not from a cameraInfo member as in setCamera.
bool fillCameraInfo(Act& o) {
    const auto* d = o.as<QVProtoCameraInfo>();
    if (d == nullptr) return false;
    o.cameraId = CameraId(d->id.deviceId, d->id.channelId);
    o.target = sourceTextOfCamera(*d);
    return true;
}

// Leaves target empty on purpose of the lookup in getTarget, which then calls formatClientTarget
// on the userDetail copied here.
bool fillUser(Act& o) {
    const auto* d = o.as<QVProtoEventUserDetail>();
    if (d == nullptr) return false;
    o.userDetail = *d;
    return true;
}

template <typename R>
bool fillUserOf(Act& o) {
    const R* d = o.as<R>();
    if (d == nullptr) return false;
    o.userDetail = d->userDetail;
    return true;
}

// Shown on a client when a user is named, otherwise on the camera.
bool fillShowText(Act& o) {
    const auto* d = o.as<QVProtoActionCameraShowOverTextDetail>();
    if (d == nullptr) return false;
    o.cameraId = CameraId(d->cameraInfo.id.deviceId, d->cameraInfo.id.channelId);
    o.userDetail = d->userDetail;
    // With a userId present target stays empty, and that is what makes getTarget call
    // formatClientTarget.
    if (d->userDetail.userId.empty()) o.target = sourceTextOfCamera(d->cameraInfo);
    return true;
}

bool fillHttp(Act& o) {
    const auto* d = o.as<QVProtoActionSendHttpDetail>();
    if (d == nullptr) return false;
    o.target = d->httpUrl;
    return true;
}

bool fillServer(Act& o) {
    const auto* d = o.as<QVProtoEventServerDetail>();
    if (d == nullptr) return false;
    o.serverDetail = *d;
    o.target = sourceTextOfUser(*d);
    return true;
}

bool fillDeviceControl(Act& o) {
    const auto* d = o.as<QVProtoActionDeviceCrtlDetail>();
    if (d == nullptr) return false;
    o.target = joinTexts(d->accessNames, ";");
    return true;
}

// Copies the sensor identity and the control type but no target; formatIotControlTarget builds
// that from the record when asked.
bool fillIotControl(Act& o) {
    const auto* d = o.as<QVProtoEventIotControlDetail>();
    if (d == nullptr) return false;
    o.sensorId.gatewayId = d->info.sensorId.gatewayId;
    o.sensorId.euiId = d->info.sensorId.euiId;
    o.sensorType = d->type;
    return true;
}

// One handled action. make builds the record, fill copies from it during parse, and the last two
// members build texts later, null meaning that there is no such function. The record type in make
// must be the one that fill and the text functions request from as(); otherwise fill returns false
// and parse fails.
struct ActionRow {
    int32_t action;
    std::shared_ptr<QVPacket> (*make)(const QVPacket*, const SharedBuffer&);
    bool (*fill)(Act&);
    Act::Formatter detail;
    Act::Formatter target;
};

using User = QVProtoEventUserDetail;

// Construction, copying and parse all look up this table, so a new action needs a row here. Rows
// without a target function rely on fill to write target, as action 9 does with its URL. Actions 6
// and 12 to 15 share one user record and one target function, which tells 15 apart by its number.
constexpr ActionRow kActionRows[] = {
    {1, actionAs<QVProtoActionCameraAddTagDetail>, fillCamera<QVProtoActionCameraAddTagDetail>,
     &Act::formatAddTagResult, nullptr},
    {2, actionAs<QVProtoCameraInfo>, fillCameraInfo, nullptr, nullptr},
    {3, actionAs<QVProtoCameraInfo>, fillCameraInfo, nullptr, nullptr},
    {4, actionAs<QVProtoActionCameraOutputDetail>, fillCamera<QVProtoActionCameraOutputDetail>,
     &Act::formatAlarmOutputResult, nullptr},
    {5, actionAs<QVProtoActionCameraPresetDetail>, fillCamera<QVProtoActionCameraPresetDetail>,
     &Act::formatPresetResult, nullptr},
    {6, actionAs<User>, fillUser, nullptr, &Act::formatClientTarget},
    // Without a user the camera text is the target, so the client target is never asked for.
    {7, actionAs<QVProtoActionCameraShowOverTextDetail>, fillShowText, &Act::formatShowTextResult,
     &Act::formatClientTarget},
    {8, actionAs<QVProtoActionPlayAudioDetail>, fillUserOf<QVProtoActionPlayAudioDetail>,
     &Act::formatPlayAudioResult, &Act::formatClientTarget},
    {9, actionAs<QVProtoActionSendHttpDetail>, fillHttp, nullptr, nullptr},
    {10, actionAs<QVProtoActionSendEmailDetail>, fillUserOf<QVProtoActionSendEmailDetail>,
     &Act::formatSendEmailResult, &Act::formatEmailTarget},
    {11, actionAs<QVProtoEventServerDetail>, fillServer, nullptr, nullptr},
    {12, actionAs<User>, fillUser, nullptr, &Act::formatClientTarget},
    {13, actionAs<User>, fillUser, nullptr, &Act::formatClientTarget},
    {14, actionAs<User>, fillUser, nullptr, &Act::formatClientTarget},
    {15, actionAs<User>, fillUser, nullptr, &Act::formatClientTarget},
    {16, actionAs<QVProtoActionDeviceCrtlDetail>, fillDeviceControl, &Act::formatDeviceControlResult, nullptr},
    {17, actionAs<QVProtoActionShowLiveNoticeDetail>, fillUserOf<QVProtoActionShowLiveNoticeDetail>,
     &Act::formatLiveNoticeResult, &Act::formatClientTarget},
    {18, actionAs<QVProtoEventIotControlDetail>, fillIotControl, &Act::formatIotControlResult,
     &Act::formatIotControlTarget},
    {19, actionAs<QVProtoCameraInfo>, fillCameraInfo, nullptr, nullptr},
};

const ActionRow* findAction(int32_t action) {
    for (const ActionRow& row : kActionRows)
        if (row.action == action) return &row;
    return nullptr;
}

}  // namespace

// An unknown action gives a null record and no error at this point; parse reports it later by
// returning false.
std::shared_ptr<QVPacket> createActionDetail(QVProtoEventAction action, const SharedBuffer& bytes) {
    const ActionRow* row = findAction(action);
    return row != nullptr ? row->make(nullptr, bytes) : nullptr;
}

// The formatters are left out of the initialiser list because the ones in other point at other.
// The body binds the same operations to this object once its members exist.
Act::ActionObjInternal(const ActionObjInternal& other)
    : detail(copiedDetail(other.detail,
                          [&other] {
                              // The held pointer only says QVPacket, so the row found by number
                              // supplies the real type. Passing the record with an empty buffer
                              // asks for a copy instead of decoding.
                              const ActionRow* row = findAction(other.action);
                              return row != nullptr ? row->make(other.detail.get(), SharedBuffer()) : nullptr;
                          })),
      action(other.action),
      translate(other.translate),
      target(other.target),
      cameraId(other.cameraId),
      sensorId(other.sensorId),
      sensorType(other.sensorType),
      userDetail(other.userDetail),
      serverDetail(other.serverDetail) {
    bind(other.boundDetail, other.boundTarget);
}

// Result texts.

std::string Act::formatAddTagResult() {
    const auto* d = as<QVProtoActionCameraAddTagDetail>();
    if (d == nullptr) return "";
    return tr(d->errCode == 0 ? "Add tag successfully." : "Failed to add tag.");
}

std::string Act::formatAlarmOutputResult() {
    const auto* d = as<QVProtoActionCameraOutputDetail>();
    return d == nullptr ? "" : hashTr("Output") + " " + numberText(d->alarmout);
}

std::string Act::formatPresetResult() {
    const auto* d = as<QVProtoActionCameraPresetDetail>();
    return d == nullptr ? "" : withHashPrefix(numberText(d->preset));
}

std::string Act::formatShowTextResult() {
    const auto* d = as<QVProtoActionCameraShowOverTextDetail>();
    // Printed as it is, without translation, whereas formatPlayAudioResult sends the audio name
    // through the translator.
    return d == nullptr ? "" : withHashPrefix(d->text);
}

std::string Act::formatPlayAudioResult() {
    const auto* d = as<QVProtoActionPlayAudioDetail>();
    return d == nullptr ? "" : hashTr(d->audioName);
}

std::string Act::formatSendEmailResult() {
    const auto* d = as<QVProtoActionSendEmailDetail>();
    if (d == nullptr) return "";
    return tr(d->errCode == 0 ? "Sent Successfully." : "Sent Failed.");
}

std::string Act::formatDeviceControlResult() {
    const auto* d = as<QVProtoActionDeviceCrtlDetail>();
    if (d == nullptr) return "";
    switch (d->accessCmd) {
        case 1:
            // The template is translated before it is filled, because the translator must be given
            // the fixed text and not one that changes with the seconds. For 10 seconds the English
            // text is "Open for 10 second(s)" behind the prefix.
            return withHashPrefix(replacePlaceholders(tr("Open for %1 second(s)"), {Value(d->accessKeepOpenTime)}));
        case 2:
            return hashTr("Open");
        case 3:
            return hashTr("Close");
        default:
            return "";
    }
}

std::string Act::formatLiveNoticeResult() {
    const auto* d = as<QVProtoActionShowLiveNoticeDetail>();
    if (d == nullptr) return "";
    // Holds zero, one or two lines, so the line break appears only when both flags are set.
    std::vector<std::string> lines;
    if (d->alarmIcon) lines.push_back(hashTr("Live View Alarm Icon"));
    if (d->flashingBorder) lines.push_back(hashTr("Live View Flashing Border"));
    return joinTexts(lines, "\r\n");
}

// Type 3 needs no parameter. Type 4 carries a second serialised record in param, which is decoded
// again on each call; other types give an empty text.
std::string Act::formatIotControlResult() {
    const auto* d = as<QVProtoEventIotControlDetail>();
    if (d == nullptr) return "";
    if (d->type == 3) return hashTr("Silence Alarm");
    if (d->type != 4) return "";
    QVProtoIotElectronicSwitchControlInfo command;
    const SharedBuffer& param = d->param;
    // The size limit is tested before any parsing, and an empty param goes in as null with size 0
    // so that buf() is not asked of an empty buffer.
    if (param.size() > kMaxDetailBytes ||
        !QVPacket::parseFromPtr(param.empty() ? nullptr : param.buf(), param.size(), command, false))
        return "";
    const std::string first = hashTr(command.turnOn ? "Turn On" : "Turn Off") + "\r\n";
    std::vector<std::string> numbers;
    // Indexes count from 0 and the shown switch numbers from 1: indexes 0 and 2 are listed as
    // "1,3".
    for (uint32_t index : command.indexs) numbers.push_back(numberText(index + 1));
    return first + tr("Switch No.") + ":" + joinTexts(numbers, ",");
}

// Target texts.

std::string Act::formatClientTarget() {
    // Works on the userDetail copied by parse, not on the record, so one function serves every
    // action kind that names a user. The word and clientAddr are joined without a space.
    const std::string word = tr(action == 15 ? "App Client" : "Client");
    return userDetail.userName + inParentheses(word + userDetail.clientAddr);
}

std::string Act::formatEmailTarget() {
    const auto* d = as<QVProtoActionSendEmailDetail>();
    if (d == nullptr) return "";
    const std::string& name = d->userDetail.userName;
    // The address is shown even when the name is empty. Without an address a named user gets the
    // "not configured" note, and with neither the text is empty.
    if (!d->userEmail.empty()) return name + inParentheses(d->userEmail);
    if (!name.empty()) return name + inParentheses(tr("User Email is not configured"));
    return "";
}

std::string Act::formatIotControlTarget() {
    const auto* d = as<QVProtoEventIotControlDetail>();
    return d == nullptr ? "" : sourceTextOfSensor(d->info);
}

// QVAction.

QVAction::QVAction(QVProtoEventAction action, const SharedBuffer& detail)
    : internal_(new ActionObjInternal(action, createActionDetail(action, detail))) {}

QVAction::QVAction(const QVAction& other) : internal_(new ActionObjInternal(*other.internal_)) {}

QVAction& QVAction::operator=(const QVAction& other) {
    // The copy is finished before reset drops the old state, so a copy that throws leaves this
    // action unchanged.
    if (this != &other) internal_.reset(new ActionObjInternal(*other.internal_));
    return *this;
}

QVAction::~QVAction() = default;

// Must run before the getters are of use. An unknown action, a missing record or a failure caught
// by orFailure gives false.
bool QVAction::parse(const Translate& translate) {
    ActionObjInternal& o = *internal_;
    return orFailure(false, [&] {
        o.translate = translate;
        const ActionRow* row = findAction(o.action);
        if (row == nullptr || !row->fill(o)) return false;
        // Binding comes last, so a first parse that fails in fill leaves both formatters empty and
        // the texts blank.
        o.bind(row->detail, row->target);
        return true;
    });
}

std::string QVAction::getTarget() {
    const ActionObjInternal& o = *internal_;
    // A stored target wins over the formatter. Action 7 depends on this order, since its row
    // always has a target function but a stored camera text must be shown when no user is named.
    if (!o.target.empty()) return o.target;
    return o.targetFormatter ? o.targetFormatter() : std::string();
}

std::string QVAction::getDetailString() {
    return internal_->detailFormatter ? internal_->detailFormatter() : std::string();
}

// This reference and the ones below point into the internal state, so they end when the action is
// assigned to or destroyed.
const CameraId& QVAction::getCameraId() { return internal_->cameraId; }
const IOTSensorId& QVAction::getSensorId() { return internal_->sensorId; }
const QVProtoIotSensorType& QVAction::getSensorType() { return internal_->sensorType; }
const QVProtoEventUserDetail& QVAction::getUserDetail() { return internal_->userDetail; }
const QVProtoEventServerDetail& QVAction::getServerDetail() { return internal_->serverDetail; }

}  // namespace Protocol
}  // namespace Quorvel
