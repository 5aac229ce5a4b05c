// HTTP interface bodies: the reply convention, wire bytes of default and filled bodies, required
// fields on the wire and in memory, look-alike records that keep their own keys and kinds, JSON
// keys and values, lists, and the login session that never reaches a log line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotohttpresponse.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// Bodies of default records.
const std::string kStreamRecordStatus = "08 00 10 00 1A 00 20 00";
// Strings like this are joined while the globals initialize, in the order they stand here, so a
// part must be defined above the string that uses it. The 08 after each tag is the length of
// kStreamRecordStatus, eight bytes. The whole comes to 2 + 10 + 10 = 22 bytes, which is the 16
// (hex) in front of it wherever it is nested.
const std::string kRecordStatus = "08 00 12 08 " + kStreamRecordStatus + " 1A 08 " + kStreamRecordStatus;
// Field 4, the capability list, is absent because an empty list writes no tag at all, while the
// nested recording state is written even when untouched. The total is 6 + 2 + 22 = 30 bytes, so a
// device state that holds one such channel state announces it as 22 1E.
const std::string kChannelStatus = "08 00 10 00 18 00 2A 16 " + kRecordStatus;
// Ten bytes. The tags jump from 1A (field 3) to 28 (field 5) because field 4 is the address list
// and it is empty here.
const std::string kServerInfo = "0A 00 12 00 1A 00 28 00 30 00";
// Six bytes. Together with kServerInfo it fixes the size of a default server detail: 2 + 10 for
// the server and 2 + 6 for this record make 20, the 14 (hex) used as the element length in the
// server details case.
const std::string kServerRunInfo = "08 00 10 00 18 00";
// Six bytes, so it is nested as 12 06. A new field in the system record would change this string
// and also that length byte in the cases that embed it.
const std::string kSystemInfo = "08 00 12 00 1A 00";
// The first and third fields are numbers, and so is the second, which can go negative: the case
// with time zone -8 shows it growing from one value byte to ten. The nested length 06 therefore
// holds for the default values and for others below 128, not in general.
const std::string kTimeInfo = "08 00 10 00 18 00";
// Fields 1 to 8. Field 9, the list of roles, is missing because it is empty, which puts the two
// bytes of userRolesType (40 00) at the very end. The session logging test relies on that when it
// cuts the last two bytes off.
const std::string kLoginDefault = "08 00 10 00 18 00 20 00 2A 00 32 00 3A 00 40 00";
// A tag is the field number times eight plus the wire type. From number 16 on that no longer fits
// in seven bits: 21 * 8 = 168 is A8 hex and is written A8 01, and 24 * 8 = 192 becomes C0 01.
// Number 11, the channel list, is empty and so leaves no trace between 50 and 60.
const std::string kDeviceInfoDefault =
    "08 00 10 00 1A 00 20 00 2A 00 32 00 38 00 42 00 4A 00 50 00 60 00 A8 01 00 B0 01 00 B8 01 00 C0 01 00";
// The tags step from 08 to 1A, that is from field 1 to field 3. A field 2 that arrives anyway is
// treated as undeclared and kept, which a later case checks.
const std::string kBasicInfoDefault = "08 00 1A 00 22 00 2A 00 32 00 3A 00 42 00 4A 00";
// The angle is a fixed 32-bit value, so 0D is followed by four bytes even for zero. The sizes add
// up to 5 for the angle, 4 for the audio record, 10 for the fisheye record and 6 for the three
// numbers, 25 in all, which is the 19 (hex) in front of a node in a layout.
const std::string kLayoutNodeDefault =
    "0D 00 00 00 00 12 02 08 00 1A 08 08 00 10 00 18 00 22 00 20 00 28 00 30 00";
// Eleven fields, 22 bytes. Fields 4, 6 and 11 are texts (22, 32, 5A) and the other eight are
// numbers; those eight are what a read insists on, as the required cases show.
const std::string kRecordDefault = "08 00 10 00 18 00 22 00 28 00 32 00 38 00 40 00 48 00 50 00 5A 00";
// The nested camera takes 6 bytes and the eight remaining fields 16, so a default tag is 22 bytes
// long and appears as 0A 16 inside a tag list.
const std::string kTagDefault = "0A 04 08 00 10 00 12 00 1A 00 22 00 28 00 30 00 38 00 40 00 4A 00";
// Six numbers of two bytes each, hence the length 0C wherever an output is nested. The length
// stays 0C as long as each value is below 128.
const std::string kOutputDetail = "08 00 10 00 18 00 20 00 28 00 30 00";
// Twelve bytes, so a channel in a group is announced as 2A 0C while its values stay below 128 and
// its texts stay empty.
const std::string kGroupChannel = "08 00 10 00 1A 00 20 00 2A 00 30 00";
// One empty byte field for each of the seven days, 14 bytes, so it is nested as 1A 0E. Each byte
// stored in a day makes both that day's length and the outer length grow.
const std::string kScheduleDefault = "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00";
// A varint carries seven bits in each byte. Nine bytes of 80 supply 63 zero bits, and the tenth
// byte holds bit 63 alone, so this is the smallest value that needs ten bytes.
const std::string kTenByteTopBit = "80 80 80 80 80 80 80 80 80 01";  // 2^63

// Sets nothing but the id and leaves the time and the VMS time at their defaults. Calls with an
// empty id are deliberate: they build the element that would be refused on its own, so that a test
// can show a list around it does not look.
QVProtoHttpServerTime serverTime(const std::string& id) {
    QVProtoHttpServerTime t;
    t.serverId = id;
    return t;
}

// The type comes in as a plain number and is cast, so a test can store values such as -1 or -7 and
// check that they pass through the wire and JSON forms unchanged instead of being limited to the
// named ones.
QVProtoHttpDeviceGroupResource resource(const std::string& id, int32_t type) {
    QVProtoHttpDeviceGroupResource r;
    r.resourceId = id;
    r.resourceType = static_cast<QVProtoGroupResourceType>(type);
    return r;
}

// Speed and time stay 0, so a stop with a small index is always 08 xx 10 00 18 00, six bytes.
QVProtoHttpPtzPatrolPreset stop(int32_t preset) {
    QVProtoHttpPtzPatrolPreset s;
    s.presetIndex = preset;
    return s;
}

// The other fields keep their defaults, so the result differs from kGroupChannel in the device
// number alone.
QVProtoHttpBitcontrolGroupChannel groupChannel(uint64_t device) {
    QVProtoHttpBitcontrolGroupChannel c;
    c.deviceId = device;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Every type is registered under the hash of its name.

TEST(QVProtoHttpRegistry, EveryTypeHasItsHandler) {
    // Each row pairs the spelled name with a factory, not with a finished record; the loop calls
    // the factory to get its own instance. The name appears once as text and once as the template
    // argument, and the two must match, because the registration is looked up by name. A type is
    // covered here once it has a row, so a new message needs one added.
    const TypeCase types[] = {
        {"QVProtoHttpResponse", fresh<QVProtoHttpResponse>()},
        {"QVProtoHttpSystemInfo", fresh<QVProtoHttpSystemInfo>()},
        {"QVProtoHttpServerInfo", fresh<QVProtoHttpServerInfo>()},
        {"QVProtoHttpServerRunInfo", fresh<QVProtoHttpServerRunInfo>()},
        {"QVProtoHttpServerDetail", fresh<QVProtoHttpServerDetail>()},
        {"QVProtoHttpServerDetails", fresh<QVProtoHttpServerDetails>()},
        {"QVProtoHttpServerTime", fresh<QVProtoHttpServerTime>()},
        {"QVProtoHttpServerTimes", fresh<QVProtoHttpServerTimes>()},
        {"QVProtoHttpLoginResponse", fresh<QVProtoHttpLoginResponse>()},
        {"QVProtoHttpDeviceGroupResource", fresh<QVProtoHttpDeviceGroupResource>()},
        {"QVProtoHttpDeviceGroup", fresh<QVProtoHttpDeviceGroup>()},
        {"QVProtoHttpDeviceGroups", fresh<QVProtoHttpDeviceGroups>()},
        {"QVProtoHttpChannelInfo", fresh<QVProtoHttpChannelInfo>()},
        {"QVProtoHttpChannelStatus", fresh<QVProtoHttpChannelStatus>()},
        {"QVProtoHttpRoleCameras", fresh<QVProtoHttpRoleCameras>()},
        {"QVProtoHttpDeviceInfo", fresh<QVProtoHttpDeviceInfo>()},
        {"QVProtoHttpDeviceInfos", fresh<QVProtoHttpDeviceInfos>()},
        {"QVProtoHttpDeviceStatu", fresh<QVProtoHttpDeviceStatu>()},
        {"QVProtoHttpDeviceStatus", fresh<QVProtoHttpDeviceStatus>()},
        {"QVProtoHttpDeviceBasicInfo", fresh<QVProtoHttpDeviceBasicInfo>()},
        {"QVProtoHttpDeviceBasicInfos", fresh<QVProtoHttpDeviceBasicInfos>()},
        {"QVProtoHttpSupportAudioResponse", fresh<QVProtoHttpSupportAudioResponse>()},
        {"QVProtoHttpFishEye", fresh<QVProtoHttpFishEye>()},
        {"QVProtoHttpAudio", fresh<QVProtoHttpAudio>()},
        {"QVProtoHttpLayoutNode", fresh<QVProtoHttpLayoutNode>()},
        {"QVProtoHttpLayout", fresh<QVProtoHttpLayout>()},
        {"QVProtoHttpLayouts", fresh<QVProtoHttpLayouts>()},
        {"QVProtoHttpClientTrigger", fresh<QVProtoHttpClientTrigger>()},
        {"QVProtoHttpEventRuleClientTrigger", fresh<QVProtoHttpEventRuleClientTrigger>()},
        {"QVProtoHttpClientTriggers", fresh<QVProtoHttpClientTriggers>()},
        {"QVProtoHttpEventRuleNotify", fresh<QVProtoHttpEventRuleNotify>()},
        {"QVProtoHttpPtzRequest", fresh<QVProtoHttpPtzRequest>()},
        {"QVProtoHttpPtzSpeedResponse", fresh<QVProtoHttpPtzSpeedResponse>()},
        {"QVProtoHttpPtzSpeedRequest", fresh<QVProtoHttpPtzSpeedRequest>()},
        {"QVProtoHttpPtzIndexRequest", fresh<QVProtoHttpPtzIndexRequest>()},
        {"QVProtoHttpPtzPreset", fresh<QVProtoHttpPtzPreset>()},
        {"QVProtoHttpPtzPresets", fresh<QVProtoHttpPtzPresets>()},
        {"QVProtoHttpPtzPatrolPreset", fresh<QVProtoHttpPtzPatrolPreset>()},
        {"QVProtoHttpPtzPatrol", fresh<QVProtoHttpPtzPatrol>()},
        {"QVProtoHttpPtzPatrols", fresh<QVProtoHttpPtzPatrols>()},
        {"QVProtoHttpPtzPattern", fresh<QVProtoHttpPtzPattern>()},
        {"QVProtoHttpPtzPatterns", fresh<QVProtoHttpPtzPatterns>()},
        {"QVProtoHttpRecord", fresh<QVProtoHttpRecord>()},
        {"QVProtoHttpRecords", fresh<QVProtoHttpRecords>()},
        {"QVProtoHttpUserChangedNotify", fresh<QVProtoHttpUserChangedNotify>()},
        {"QVProtoHttpServerDetached", fresh<QVProtoHttpServerDetached>()},
        {"QVProtoHttpVodRtspRequest", fresh<QVProtoHttpVodRtspRequest>()},
        {"QVProtoHttpVodRtspResponse", fresh<QVProtoHttpVodRtspResponse>()},
        {"QVProtoHttpTagInfo", fresh<QVProtoHttpTagInfo>()},
        {"QVProtoHttpTagInfos", fresh<QVProtoHttpTagInfos>()},
        {"QVProtoHttpExternalOutputRequest", fresh<QVProtoHttpExternalOutputRequest>()},
        {"QVProtoHttpExternalOutputStartRequest", fresh<QVProtoHttpExternalOutputStartRequest>()},
        {"QVProtoHttpVideoConfigRequest", fresh<QVProtoHttpVideoConfigRequest>()},
        {"QVProtoHttpBitcontrolGroupChannel", fresh<QVProtoHttpBitcontrolGroupChannel>()},
        {"QVProtoHttpBitcontrolGroupInfo", fresh<QVProtoHttpBitcontrolGroupInfo>()},
        {"QVProtoHttpBitcontrolGroupInfos", fresh<QVProtoHttpBitcontrolGroupInfos>()},
        {"QVProtoHttpSchedule", fresh<QVProtoHttpSchedule>()},
        {"QVProtoHttpStorageSchedule", fresh<QVProtoHttpStorageSchedule>()},
    };
    // The loop reports the same source position for each row, so without the trace a failure would
    // not tell which type caused it.
    for (const TypeCase& t : types) {
        SCOPED_TRACE(t.name);
        expectRegisteredAs(*t.make(), t.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory; the bytes read back into a fresh record and give the
// same bytes again with nothing left over.

std::vector<EncodeCase> encodeCases() {
    // A row gives a label, optionally a function that fills a fresh record or a finished record,
    // and the expected bytes in hex. To derive the bytes, take tag = number * 8 + wire type (0 for
    // varints, 2 for texts and nested records, 5 for fixed 32-bit values), then the value.
    // Scalars, texts and nested records are written at their defaults too; an empty list writes
    // nothing. Lengths in front of nested records must be recounted when a value inside grows.
    return {
        // Reply envelope, system, servers and login.
        enc<QVProtoHttpResponse>("bare reply 0", "08 00"),
        enc<QVProtoHttpResponse>(
            "bare reply -1", [](QVProtoHttpResponse& m) { m.errorCode = -1; }, "08 " + kMinusOne),
        enc<QVProtoHttpSystemInfo>("default system", kSystemInfo),
        enc<QVProtoHttpServerInfo>("default server", kServerInfo),
        enc<QVProtoHttpServerInfo>(
            "server with two addresses, one tag each",
            [](QVProtoHttpServerInfo& m) {
                // Each list element gets its own tag, so two addresses give 22 01 61 and 22 01 62,
                // and their order is kept.
                m.ipAddrs = {"a", "b"};
                // 5672 is 44 * 128 + 40. The low part goes first with the continuation bit set, 28
                // + 80 = A8, followed by 44, which is 2C.
                m.mqWorkPort = 5672;
                // 554 is 4 * 128 + 42, giving AA 04 by the same rule. Ports above 127 thus take
                // two or three bytes, never a fixed width.
                m.rtspWorkPort = 554;
            },
            "0A 00 12 00 1A 00 22 01 61 22 01 62 28 A8 2C 30 AA 04"),
        enc<QVProtoHttpServerRunInfo>("default running state: six bytes", kServerRunInfo),
        enc<QVProtoHttpServerRunInfo>(
            "running state true, false, true",
            [](QVProtoHttpServerRunInfo& m) {
                // The middle flag, serverOnline, is left false on purpose: it has to appear as 10
                // 00 between the two true flags and not be dropped.
                m.isMasterServer = true;
                m.serverIsReady = true;
            },
            "08 01 10 00 18 01"),
        enc<QVProtoHttpServerDetail>("default server detail: both records in full",
                                     "0A 0A " + kServerInfo + " 12 06 " + kServerRunInfo),
        enc<QVProtoHttpServerDetails>("server details without servers: no field 3",
                                      "08 00 12 06 " + kSystemInfo),
        enc<QVProtoHttpServerDetails>(
            "server details with one server",
            [](QVProtoHttpServerDetails& m) { m.serverInfos.emplace_back(); },
            "08 00 12 06 " + kSystemInfo + " 1A 14 0A 0A " + kServerInfo + " 12 06 " + kServerRunInfo),
        enc("server time a: tags 0A, 12, 48", serverTime("a"), "0A 01 61 12 06 " + kTimeInfo + " 48 00"),
        enc<QVProtoHttpServerTime>(
            "server time with every value",
            [](QVProtoHttpServerTime& m) {
                m.serverId = "s";
                // 2^40 needs six varint bytes: five bytes of 80 cover bits 0 to 34, and the last
                // byte, 20 hex, sets bit 5 of the next group, 35 + 5 = 40.
                m.serverTime.utcTimeMs = 1ull << 40;
                // A negative number is extended to 64 bits before it is written, so -8 takes ten
                // bytes: its low seven bits are 78, plus the continuation bit F8, then FF up to
                // the closing 01. The nested time is therefore 7 + 11 + 2 = 20 bytes long, the 14
                // after its tag.
                m.serverTime.timeZone = -8;
                m.serverTime.isdst = true;
                // The tag is 48, number 9, although the record has just three fields. The gap is
                // part of the wire form, and numbers in it, such as 3 and 8, count as undeclared.
                m.vmsUtcTimeMs = 5;
            },
            "0A 01 73 12 14 08 80 80 80 80 80 20 10 F8 FF FF FF FF FF FF FF FF 01 18 01 48 05"),
        enc<QVProtoHttpServerTimes>(
            "server times do not check their elements",
            [](QVProtoHttpServerTimes& m) { m.serverTimes.push_back(serverTime("")); },
            "08 00 12 0C 0A 00 12 06 " + kTimeInfo + " 48 00"),
        enc<QVProtoHttpLoginResponse>("default login reply (16 bytes)", kLoginDefault),
        enc<QVProtoHttpLoginResponse>(
            "login reply with permission 2^63 and a role",
            [](QVProtoHttpLoginResponse& m) {
                // The count is signed, so -1 takes the full ten bytes between the tags 10 and 18.
                m.leaveLockCount = -1;
                // The top bit checks that the permission mask is handled as an unsigned 64-bit
                // value all the way.
                m.permission = 1ull << 63;
                m.session = "t";
                m.userRolesType = 2;
                // One role is enough to make field 9 (4A) appear, after the userRolesType that
                // otherwise ends the record.
                m.userRoleInfos.emplace_back();
                // The largest unsigned 64-bit value has the same ten bytes as -1, which is why
                // kMinusOne serves for both; what tells them apart is the kind of the field that
                // reads them. The role is then 2 + 2 + 11 + 2 = 17 bytes, the 11 (hex) in front of
                // it.
                m.userRoleInfos[0].userPermission = UINT64_MAX;
            },
            "08 00 10 " + kMinusOne + " 18 00 20 " + kTenByteTopBit +
                " 2A 01 74 32 00 3A 00 40 02 4A 11 0A 00 10 00 18 " + kMinusOne + " 22 00"),

        // Devices, channels and groups.
        enc("group resource r/0", resource("r", 0), "0A 01 72 10 00"),
        enc("group resource with type -1 (no named value)", resource("r", -1), "0A 01 72 10 " + kMinusOne),
        enc<QVProtoHttpDeviceGroup>("group without resources: no field 1", "12 00 18 00 22 00 2A 00"),
        enc<QVProtoHttpDeviceGroup>(
            "group does not check its resources",
            [](QVProtoHttpDeviceGroup& m) {
                // This resource would be refused if it were serialized on its own, since its id is
                // a required text. Inside the group it goes out as 0A 00 10 03: the check of the
                // outer record does not descend into the list.
                m.resource.push_back(resource("", 3));
                // The index is signed: -2 starts with FE, its low seven bits 7E plus the
                // continuation bit, and fills ten bytes.
                m.index = -2;
            },
            "0A 04 0A 00 10 03 12 00 18 " + std::string("FE FF FF FF FF FF FF FF FF 01") + " 22 00 2A 00"),
        enc<QVProtoHttpDeviceGroups>("groups reply: hideEmptyGroup false still written", "08 00 18 00"),
        enc<QVProtoHttpDeviceGroups>(
            "groups reply hiding empty groups",
            [](QVProtoHttpDeviceGroups& m) {
                // The group inside keeps its four scalar and text fields, 8 bytes, and again
                // leaves out its own empty resource list, so the element is 12 08 followed by
                // those bytes.
                m.infos.emplace_back();
                m.hideEmptyGroup = true;
            },
            "08 00 12 08 12 00 18 00 22 00 2A 00 18 01"),
        enc<QVProtoHttpChannelInfo>(
            "channel -1: signed here", [](QVProtoHttpChannelInfo& m) { m.channelId = -1; },
            "08 " + kMinusOne + " 12 00"),
        enc<QVProtoHttpChannelStatus>("default channel state writes the whole recording state", kChannelStatus),
        enc<QVProtoHttpChannelStatus>(
            "channel state 4294967295 with two capabilities",
            [](QVProtoHttpChannelStatus& m) {
                // The channel number is unsigned in this record, so the largest value takes the
                // short five-byte form and not the ten bytes that a -1 would take in a signed
                // channel number.
                m.channelId = 4294967295u;
                m.online = true;
                // Numbers in a list are written unpacked, one tag 20 for each value, and a
                // negative one takes ten bytes. The reader expects the same form; a packed list
                // under number 4 is not split up but kept as an undeclared field.
                m.capabilitys = {1, -1};
            },
            "08 00 10 " + kMaxUint32 + " 18 01 20 01 20 " + kMinusOne + " 2A 16 " + kRecordStatus),
        enc<QVProtoHttpRoleCameras>(
            "role cameras",
            [](QVProtoHttpRoleCameras& m) {
                m.userRolesId = "r";
                // The device goes first and the channel second in a camera, so cam(1, 2) is 08 01
                // 10 02. Unequal numbers make a swap of the two visible.
                m.cameras = {cam(1, 2), cam(3, 0)};
            },
            "08 00 12 01 72 1A 04 08 01 10 02 1A 04 08 03 10 00"),
        enc<QVProtoHttpDeviceInfo>("default device: fields 21 to 24 with two-byte tags", kDeviceInfoDefault),
        enc<QVProtoHttpDeviceInfo>(
            "device with HTTP port 443, port -1 and a channel",
            [](QVProtoHttpDeviceInfo& m) {
                // This port is signed and takes ten bytes at -1, whereas the HTTP, HTTPS and login
                // ports further down are read as unsigned numbers.
                m.port = -1;
                // A channel turns up as 5A (number 11) between deviceType and opttype, in number
                // order. It holds 08 00 12 01 63, five bytes.
                m.channelInfos.emplace_back();
                m.channelInfos[0].channelName = "c";
                // 443 is 3 * 128 + 59, so the value is BB 03 after the two-byte tag A8 01. The
                // HTTPS and login ports still follow as zeros, and the flag closes the record
                // under C0 01.
                m.httpport = 443;
                m.loginusedhttps = true;
            },
            "08 00 10 00 1A 00 20 " + kMinusOne +
                " 2A 00 32 00 38 00 42 00 4A 00 50 00 5A 05 08 00 12 01 63 60 00 A8 01 BB 03 B0 01 00 B8 01 00 "
                "C0 01 01"),
        enc<QVProtoHttpDeviceInfos>("devices reply without devices", "08 00"),
        enc<QVProtoHttpDeviceStatu>("default device state", "08 00 10 00 18 00 28 00"),
        enc<QVProtoHttpDeviceStatu>(
            "device state with one channel state",
            [](QVProtoHttpDeviceStatu& m) {
                // A default element still brings its complete nested recording state, hence the 30
                // bytes (1E). The list is number 4 and so stands ahead of qvwpStatus, number 5,
                // whatever order the members are set in.
                m.channelStatus.emplace_back();
                m.qvwpStatus = 3;
            },
            "08 00 10 00 18 00 22 1E " + kChannelStatus + " 28 03"),
        enc<QVProtoHttpDeviceStatus>("device states reply", "08 00"),
        enc<QVProtoHttpDeviceBasicInfo>("default basic information: number 2 unused", kBasicInfoDefault),
        enc<QVProtoHttpDeviceBasicInfos>("basic information reply", "08 00"),
        enc<QVProtoHttpSupportAudioResponse>(
            "audio supported", [](QVProtoHttpSupportAudioResponse& m) { m.support = true; }, "08 00 10 01"),

        // Layouts, triggers and notices.
        enc<QVProtoHttpFishEye>("default fisheye", "08 00 10 00 18 00 22 00"),
        enc<QVProtoHttpAudio>("default audio", "08 00"),
        enc<QVProtoHttpLayoutNode>("default layout node (25 bytes)", kLayoutNodeDefault),
        enc<QVProtoHttpLayoutNode>(
            "layout node at 90 degrees on camera 300/1",
            [](QVProtoHttpLayoutNode& m) {
                // 90.0f is 42B40000 as a 32-bit float and is stored low byte first, so the bytes
                // read 00 00 B4 42.
                m.angle = 90.0f;
                m.audio.playAudio = true;
                m.fishEye.fisheyeEnable = true;
                // The one-letter text lengthens the fisheye record from 8 bytes to 9, which is why
                // its length here is 09 and not the 08 of the default node.
                m.fishEye.fisheyePtz = "p";
                m.streamType = 1;
                // 300 is 2 * 128 + 44, so the device number becomes AC 02.
                m.deviceId = 300;
                m.channelId = 4294967295u;
            },
            "0D 00 00 B4 42 12 02 08 01 1A 09 08 00 10 01 18 00 22 01 70 20 01 28 AC 02 30 " + kMaxUint32),
        enc<QVProtoHttpLayout>("layout without nodes: no field 1", "12 00 1A 00"),
        enc<QVProtoHttpLayout>(
            "layout with one node",
            [](QVProtoHttpLayout& m) {
                // The default node is the 25-byte string defined at the top, announced by 0A 19.
                // Nodes are field 1 and come before the two texts.
                m.nodes.emplace_back();
                m.viewId = "v";
            },
            "0A 19 " + kLayoutNodeDefault + " 12 01 76 1A 00"),
        enc<QVProtoHttpLayouts>("layouts reply", "08 00"),
        enc<QVProtoHttpClientTrigger>("default client trigger", "08 00 12 00"),
        enc<QVProtoHttpEventRuleClientTrigger>("default rule trigger", "0A 00 12 04 08 00 12 00"),
        enc<QVProtoHttpClientTriggers>(
            "client triggers reply with one rule",
            [](QVProtoHttpClientTriggers& m) {
                // The rule is 3 bytes of id (0A 01 65) and 6 bytes for the nested trigger, 9 in
                // all. The trigger writes its empty remark as 12 00 even though just the icon was
                // set.
                m.triggers.emplace_back();
                m.triggers[0].eventRuleId = "e";
                m.triggers[0].trigger.icon = 7;
            },
            "08 00 12 09 0A 01 65 12 04 08 07 12 00"),
        enc<QVProtoHttpEventRuleNotify>("default notice: require false still written",
                                        "08 00 10 00 1A 00 20 00 2A 00 30 00 3A 00"),

        // PTZ.
        enc<QVProtoHttpPtzRequest>(
            "PTZ command on channel 4294967295",
            [](QVProtoHttpPtzRequest& m) {
                // In this record the device is field 1 and the channel field 2; the stored record
                // further down has them the other way round. The unset streamid and param1 still
                // appear as 18 00 and 28 00.
                m.deviceId = 1;
                m.channelId = 4294967295u;
                m.cmd = 12;
                m.param2 = 300;
            },
            "08 01 10 " + kMaxUint32 + " 18 00 20 0C 28 00 30 AC 02"),
        enc<QVProtoHttpPtzSpeedResponse>("default speed reply", "08 00 10 00"),
        enc<QVProtoHttpPtzSpeedRequest>(
            "speed request on channel -1", [](QVProtoHttpPtzSpeedRequest& m) { m.channelId = -1; },
            "08 00 10 " + kMinusOne + " 18 00"),
        enc<QVProtoHttpPtzIndexRequest>("default index request", "08 00 10 00 18 00 20 00 2A 00"),
        enc<QVProtoHttpPtzPreset>("default preset", "08 00 10 00 1A 00 20 00 28 00"),
        enc<QVProtoHttpPtzPresets>("presets reply without presets: field 1 alone", "08 00"),
        enc<QVProtoHttpPtzPatrolPreset>("default patrol stop", "08 00 10 00 18 00"),
        enc<QVProtoHttpPtzPatrol>(
            "patrol with three stops, one field 3 each",
            [](QVProtoHttpPtzPatrol& m) { m.preset = {stop(1), stop(2), stop(3)}; },
            "08 00 12 00 1A 06 08 01 10 00 18 00 1A 06 08 02 10 00 18 00 1A 06 08 03 10 00 18 00 20 00 28 00"),
        enc<QVProtoHttpPtzPatrols>("patrols reply", "08 00"),
        enc<QVProtoHttpPtzPattern>("default pattern", "08 00 12 00 18 00"),
        enc<QVProtoHttpPtzPatterns>("patterns reply", "08 00"),

        // Records, users, servers, VOD and tags.
        enc<QVProtoHttpRecord>("default record: empty recordId still written", kRecordDefault),
        enc<QVProtoHttpRecord>(
            "record on channel 4294967295, in alphabetical field order",
            [](QVProtoHttpRecord& m) {
                // Because the fields are numbered alphabetically, the channel is field 1 and the
                // device field 2. Bytes written for a PTZ request would therefore be taken with
                // both numbers exchanged.
                m.channelId = 4294967295u;
                m.deviceId = 2;
                m.recordId = "r";
                // The trigger is an unsigned 64-bit value, like the login permission, and needs
                // all ten bytes for its top bit.
                m.trigger = 1ull << 63;
                m.volumeId = "v";
            },
            "08 " + kMaxUint32 + " 10 02 18 00 22 01 72 28 00 32 00 38 00 40 00 48 00 50 " + kTenByteTopBit +
                " 5A 01 76"),
        enc<QVProtoHttpRecords>("records reply", "08 00"),
        enc<QVProtoHttpUserChangedNotify>("default user change", "08 00 10 00 1A 00 22 00 2A 00"),
        enc<QVProtoHttpServerDetached>("detached server without addresses: no field 3", "08 00 12 00"),
        enc<QVProtoHttpServerDetached>(
            "detached server with two addresses",
            [](QVProtoHttpServerDetached& m) { m.serverIp = {"a", "b"}; },
            "08 00 12 00 1A 01 61 1A 01 62"),
        enc<QVProtoHttpVodRtspRequest>(
            "playback request on channel -1", [](QVProtoHttpVodRtspRequest& m) { m.channelId = -1; },
            "08 00 10 " + kMinusOne + " 18 00 20 00 28 00"),
        enc<QVProtoHttpVodRtspResponse>("default playback reply", "08 00 12 00 1A 00 22 00"),
        enc<QVProtoHttpTagInfo>("default tag", kTagDefault),
        enc<QVProtoHttpTagInfos>("no tags: no bytes", ""),

        // Camera configuration requests, bit-control groups and schedules.
        enc<QVProtoHttpExternalOutputRequest>("output request with camera 0/0: field 1 still written",
                                              "0A 04 08 00 10 00"),
        enc<QVProtoHttpExternalOutputRequest>(
            "output request with one port",
            [](QVProtoHttpExternalOutputRequest& m) {
                // Just the index differs from a default output, so the element keeps the length 0C
                // and starts with 08 02.
                m.infos.emplace_back();
                m.infos[0].index = 2;
            },
            "0A 04 08 00 10 00 12 0C 08 02 10 00 18 00 20 00 28 00 30 00"),
        enc<QVProtoHttpExternalOutputStartRequest>("default start request writes its output in full",
                                                   "0A 04 08 00 10 00 12 0C " + kOutputDetail),
        enc<QVProtoHttpVideoConfigRequest>(
            "video settings request",
            [](QVProtoHttpVideoConfigRequest& m) {
                // The two types are written one tag each, 10 01 10 02, after the entry's own
                // number 08 00, which makes the entry 6 bytes long.
                m.infos.emplace_back();
                m.infos[0].types = {1, 2};
            },
            "0A 04 08 00 10 00 12 06 08 00 10 01 10 02"),
        enc<QVProtoHttpBitcontrolGroupChannel>("default group channel", kGroupChannel),
        enc<QVProtoHttpBitcontrolGroupChannel>(
            "group channel with dctype -1 and port 65535",
            [](QVProtoHttpBitcontrolGroupChannel& m) {
                // The dctype is signed and the port is not: -1 takes ten bytes, while 65535 takes
                // three, FF FF 03, since 16 bits split into 7 + 7 + 2.
                m.dctype = -1;
                m.port = 65535;
            },
            "08 00 10 00 1A 00 20 " + kMinusOne + " 2A 00 30 FF FF 03"),
        enc<QVProtoHttpBitcontrolGroupInfo>("empty group: no field 5", "0A 00 12 00 18 00 22 00"),
        enc<QVProtoHttpBitcontrolGroupInfo>(
            "group with two channels",
            [](QVProtoHttpBitcontrolGroupInfo& m) { m.channels = {groupChannel(1), groupChannel(2)}; },
            "0A 00 12 00 18 00 22 00 2A 0C 08 01 10 00 1A 00 20 00 2A 00 30 00 2A 0C 08 02 10 00 1A 00 20 00 2A "
            "00 30 00"),
        enc<QVProtoHttpBitcontrolGroupInfos>("groups reply", "08 00"),
        enc<QVProtoHttpSchedule>("schedule of seven empty days (14 bytes)", kScheduleDefault),
        enc<QVProtoHttpStorageSchedule>("default storage schedule",
                                        "0A 04 08 00 10 00 10 00 1A 0E " + kScheduleDefault),
        enc<QVProtoHttpStorageSchedule>(
            "storage schedule with one day",
            [](QVProtoHttpStorageSchedule& m) {
                m.enable = true;
                // The length 2 has to be passed because the second byte is zero; building the
                // string from the bare literal would stop there and lose it. The day becomes 1A 02
                // FF 00, so the schedule grows from 14 to 16 bytes, 10 in hex.
                m.schedule.week3 = SharedBuffer(std::string("\xFF\x00", 2));
            },
            "0A 04 08 00 10 00 10 01 1A 10 0A 00 12 00 1A 02 FF 00 22 00 2A 00 32 00 3A 00"),
    };
}

TEST(QVProtoHttpWire, EncodesAndReadsBack) {
    // A case fails on the first form as well as on the second, so wrong expected bytes and a
    // reader that disagrees with the writer both show up here.
    expectCases(encodeCases());
}

// Records of one wire shape read each other's bytes; only their keys and kinds differ.
TEST(QVProtoHttpWire, LookAlikeRecordsShareBytesNotKeys) {
    // Both records are a number under 1 and a text under 2, and nothing in the bytes says which of
    // the two was written. The caller has to know the type, because reading with the wrong one
    // succeeds without any sign of it.
    QVProtoHttpClientTrigger trigger;
    trigger.icon = 5;
    trigger.remark = "r";
    QVProtoHttpChannelInfo channel;
    channel.channelId = 5;
    channel.channelName = "r";
    EXPECT_EQ(hexOf(trigger), hexOf(channel));
    // The literal bytes are checked as well, since the comparison above would also hold if both
    // records were written wrongly in the same way.
    EXPECT_EQ(hexOf(trigger), "08 05 12 01 72");

    QVProtoHttpChannelInfo fromTrigger;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(trigger), fromTrigger, false));
    EXPECT_EQ(fromTrigger.channelId, 5);
    EXPECT_EQ(fromTrigger.channelName, "r");
    QVProtoHttpClientTrigger fromChannel;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(channel), fromChannel, false));
    EXPECT_EQ(fromChannel.icon, 5);
    EXPECT_EQ(fromChannel.remark, "r");

    // JSON does carry the names, so here the two records can be told apart and cannot be read in
    // place of each other.
    expectKeys(jsonOf(trigger), {"icon", "remark"});
    expectKeys(jsonOf(channel), {"channelId", "channelName"});

    // The same ten bytes are -1 in one channel number and 4294967295 in the other.
    const std::string minusOne = hexBytes("08 " + kMinusOne);
    // The signed channel number keeps its sign from the wire through to JSON, where it is compared
    // with toInt.
    QVProtoHttpChannelInfo signedChannel;
    ASSERT_TRUE(QVPacket::parseFromString(minusOne + hexBytes("12 00"), signedChannel, false));
    EXPECT_EQ(signedChannel.channelId, -1);
    EXPECT_EQ(jsonOf(signedChannel)["channelId"]->toInt(), -1);
    // These two records hold the channel as an unsigned number. They are compared through
    // toUint32, because 4294967295 does not fit into a signed 32-bit result.
    QVProtoHttpLayoutNode node;
    node.channelId = 4294967295u;
    EXPECT_EQ(jsonOf(node)["channelId"]->toUint32(), 4294967295u);
    QVProtoHttpChannelStatus status;
    status.channelId = 4294967295u;
    EXPECT_EQ(jsonOf(status)["channelId"]->toUint32(), 4294967295u);
}

// ---------------------------------------------------------------------------------------------
// Required fields on the wire: a required field counts only when its tag arrives with its own
// wire type, whatever its value.

TEST(QVProtoHttpRequired, ParseNeedsEveryRequiredTag) {
    // Field 1 of the tag and of the camera requests needs a device and a channel inside it. This
    // string satisfies that, so rows that append to it test the fields that follow and nothing
    // else.
    const std::string route = "0A 04 08 00 10 00";  // a complete camera as field 1
    // Each row runs the reader of one type over the bytes and states whether it should succeed.
    // Passing rows often give nothing but the required numbers, which shows that the rest may be
    // absent, and some give them backwards, as in 30 00 28 00, because order does not count.
    // Failing rows usually drop a single field. A required nested record must also be complete
    // inside: 0A 02 28 00 is a server without its second port, so the server detail around it
    // fails.
    const WireParseCase cases[] = {
        {"bare reply 08 00", &parsesHex<QVProtoHttpResponse>, "08 00", true},
        {"bare reply from nothing", &parsesHex<QVProtoHttpResponse>, "", false},
        {"bare reply with errorCode as fixed32", &parsesHex<QVProtoHttpResponse>, "0D 00 00 00 00", false},
        {"system without errorCode", &parsesHex<QVProtoHttpSystemInfo>, "12 01 73", false},
        {"server without rtspWorkPort", &parsesHex<QVProtoHttpServerInfo>, "28 00", false},
        {"server with both ports only", &parsesHex<QVProtoHttpServerInfo>, "30 00 28 00", true},
        {"running state without serverIsReady", &parsesHex<QVProtoHttpServerRunInfo>, "08 00 10 00", false},
        {"running state complete", &parsesHex<QVProtoHttpServerRunInfo>, kServerRunInfo, true},
        {"server detail without run state", &parsesHex<QVProtoHttpServerDetail>, "0A 04 28 00 30 00", false},
        {"server detail whose server lacks a port", &parsesHex<QVProtoHttpServerDetail>,
         "0A 02 28 00 12 06 " + kServerRunInfo, false},
        {"server details without system", &parsesHex<QVProtoHttpServerDetails>, "08 00", false},
        {"server details complete", &parsesHex<QVProtoHttpServerDetails>, "08 00 12 02 08 00", true},
        {"server time without its time", &parsesHex<QVProtoHttpServerTime>, "0A 01 61", false},
        {"server time without its id", &parsesHex<QVProtoHttpServerTime>, "12 00", false},
        {"server time a with an empty time", &parsesHex<QVProtoHttpServerTime>, "0A 01 61 12 00", true},
        {"server times without errorCode", &parsesHex<QVProtoHttpServerTimes>, "", false},
        {"login without userRolesType", &parsesHex<QVProtoHttpLoginResponse>,
         "08 00 10 00 18 00 20 00 2A 00 32 00 3A 00", false},
        {"login without permission", &parsesHex<QVProtoHttpLoginResponse>, "08 00 10 00 18 00 40 00", false},
        {"login with its five numbers", &parsesHex<QVProtoHttpLoginResponse>, "40 00 20 00 18 00 10 00 08 00",
         true},
        {"group resource without type", &parsesHex<QVProtoHttpDeviceGroupResource>, "0A 01 72", false},
        {"group without index", &parsesHex<QVProtoHttpDeviceGroup>, "12 01 67", false},
        {"group with index", &parsesHex<QVProtoHttpDeviceGroup>, "18 00", true},
        {"channel without number", &parsesHex<QVProtoHttpChannelInfo>, "12 01 63", false},
        {"channel state without recording state", &parsesHex<QVProtoHttpChannelStatus>, "08 00 10 00 18 00",
         false},
        {"channel state whose recording state lacks hasrecord", &parsesHex<QVProtoHttpChannelStatus>,
         "08 00 10 00 18 00 2A 00", false},
        {"channel state with hasrecord alone", &parsesHex<QVProtoHttpChannelStatus>,
         "08 00 10 00 18 00 2A 02 08 00", true},
        {"device without deviceType", &parsesHex<QVProtoHttpDeviceInfo>, "08 00 10 00 20 00 38 00", false},
        {"device with its five required numbers", &parsesHex<QVProtoHttpDeviceInfo>, "08 00 10 00 20 00 38 00 50 00",
         true},
        {"device state without errCode", &parsesHex<QVProtoHttpDeviceStatu>, "08 00 10 00", false},
        {"basic information without device", &parsesHex<QVProtoHttpDeviceBasicInfo>, "1A 01 6E", false},
        {"audio reply without support", &parsesHex<QVProtoHttpSupportAudioResponse>, "08 00", false},
        {"fisheye without install mode", &parsesHex<QVProtoHttpFishEye>, "08 00 10 00", false},
        {"audio without flag", &parsesHex<QVProtoHttpAudio>, "", false},
        {"layout node without channel", &parsesHex<QVProtoHttpLayoutNode>,
         "0D 00 00 00 00 12 02 08 00 1A 06 08 00 10 00 18 00 20 00 28 00", false},
        {"layout node whose fisheye lacks install mode", &parsesHex<QVProtoHttpLayoutNode>,
         "0D 00 00 00 00 12 02 08 00 1A 04 08 00 10 00 20 00 28 00 30 00", false},
        {"layout node with angle as a varint", &parsesHex<QVProtoHttpLayoutNode>,
         "08 00 12 02 08 00 1A 06 08 00 10 00 18 00 20 00 28 00 30 00", false},
        {"layout from nothing", &parsesHex<QVProtoHttpLayout>, "", true},
        {"client trigger without icon", &parsesHex<QVProtoHttpClientTrigger>, "12 01 72", false},
        {"rule trigger without trigger", &parsesHex<QVProtoHttpEventRuleClientTrigger>, "0A 01 65", false},
        {"rule trigger whose trigger lacks icon", &parsesHex<QVProtoHttpEventRuleClientTrigger>, "12 00", false},
        {"notice without level", &parsesHex<QVProtoHttpEventRuleNotify>, "08 00 10 00", false},
        {"notice with time, type and level", &parsesHex<QVProtoHttpEventRuleNotify>, "30 00 10 00 08 00", true},
        {"PTZ command without cmd", &parsesHex<QVProtoHttpPtzRequest>, "08 00 10 00", false},
        {"speed reply with field 1 only", &parsesHex<QVProtoHttpPtzSpeedResponse>, "08 00", false},
        {"speed request without speed", &parsesHex<QVProtoHttpPtzSpeedRequest>, "08 00 10 00", false},
        {"index request without index", &parsesHex<QVProtoHttpPtzIndexRequest>, "08 00 10 00", false},
        {"preset without type", &parsesHex<QVProtoHttpPtzPreset>, "08 00 10 00 20 00", false},
        {"patrol stop without time", &parsesHex<QVProtoHttpPtzPatrolPreset>, "08 00 10 00", false},
        {"patrol without stream", &parsesHex<QVProtoHttpPtzPatrol>, "08 00 20 00", false},
        {"pattern without status", &parsesHex<QVProtoHttpPtzPattern>, "08 00", false},
        {"record without trigger", &parsesHex<QVProtoHttpRecord>, "08 00 10 00 18 00 28 00 38 00 40 00 48 00",
         false},
        {"record with its eight numbers", &parsesHex<QVProtoHttpRecord>,
         "08 00 10 00 18 00 28 00 38 00 40 00 48 00 50 00", true},
        {"user change without type", &parsesHex<QVProtoHttpUserChangedNotify>, "08 00", false},
        {"playback request without stopTime", &parsesHex<QVProtoHttpVodRtspRequest>, "08 00 10 00 18 00 20 00",
         false},
        {"playback request without deviceId", &parsesHex<QVProtoHttpVodRtspRequest>, "10 00 18 00 20 00 28 00",
         false},
        {"tag with an empty camera record", &parsesHex<QVProtoHttpTagInfo>, "0A 00 12 01 74", false},
        {"tag with a camera", &parsesHex<QVProtoHttpTagInfo>, route, true},
        {"tags from nothing", &parsesHex<QVProtoHttpTagInfos>, "", true},
        {"output request without camera", &parsesHex<QVProtoHttpExternalOutputRequest>, "", false},
        {"start request without output", &parsesHex<QVProtoHttpExternalOutputStartRequest>, route, true},
        {"video settings request whose camera lacks channel", &parsesHex<QVProtoHttpVideoConfigRequest>,
         "0A 02 08 00", false},
        {"group channel from nothing", &parsesHex<QVProtoHttpBitcontrolGroupChannel>, "", true},
        {"bit-control groups reply without errorCode", &parsesHex<QVProtoHttpBitcontrolGroupInfos>, "", true},
        {"schedule from nothing", &parsesHex<QVProtoHttpSchedule>, "", true},
        {"storage schedule without enable", &parsesHex<QVProtoHttpStorageSchedule>, route, false},
        {"storage schedule without its schedule", &parsesHex<QVProtoHttpStorageSchedule>, route + " 10 01", true},
    };
    // A few rows succeed where similar records fail: the start request without its output, the
    // bit-control groups reply without errorCode and the storage schedule without its schedule.
    // Those fields are optional for a reader although the writer puts them out. The rows guard
    // that difference, so do not bring them into line with the other replies.
    expectCases(cases);
}

// A required text that arrives empty passes the read and fails the check after it.
TEST(QVProtoHttpRequired, EmptyRequiredTextsFailTheCheckAfterTheRead) {
    {
        // Both tags arrive, so the read itself is satisfied; the nested time has nothing in it
        // that must be present. The failure comes from the check that follows, which treats a text
        // without characters as missing and names the field in its message.
        QVProtoHttpServerTime time;
        // The capture has to exist before the call, or the warning would be written before
        // anything listens.
        LogCapture cap;
        // Throughout these tests the direct calls that expect a failure and its log lines pass
        // true as the last argument, and those that expect success pass false.
        EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 00 12 00"), time, true));
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", "QVProtoHttpServerTime", "serverId")));
    }
    {
        QVProtoHttpDeviceGroupResource r;
        LogCapture cap;
        EXPECT_FALSE(QVPacket::parseFromString(hexBytes("0A 00 10 00"), r, true));
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", "QVProtoHttpDeviceGroupResource", "resourceId")));
    }
    {
        // This one fails earlier than the two above: errorCode never arrives, so the read is
        // incomplete and the message is the general one about parsing, without the name of a
        // field. A number has no missing state in memory, so its absence can be noticed just here.
        QVProtoHttpResponse reply;
        LogCapture cap;
        EXPECT_FALSE(QVPacket::parseFromString("", reply, true));
        EXPECT_TRUE(hasWarning(cap, "parseFromPtr failed: QVProtoHttpResponse"));
    }
}

// Required fields in memory: only the two required texts can be missing; lists are not looked into.
TEST(QVProtoHttpRequired, MissingFieldTextsAndSerialization) {
    // The rows fall into three groups: the two records whose required text nobody filled, the same
    // records with an id, and records that must go through as they are. The last group includes
    // lists with an incomplete element and nested records at their defaults, which shows that the
    // check stops at the outer record.
    const RequiredCase cases[] = {
        {"server time without id", fresh<QVProtoHttpServerTime>(), "serverId"},
        {"group resource without id", fresh<QVProtoHttpDeviceGroupResource>(), "resourceId"},
        {"server time a", copyOf(serverTime("a")), ""},
        {"group resource r", copyOf(resource("r", 0)), ""},
        {"server times with an element without id",
         built<QVProtoHttpServerTimes>([](QVProtoHttpServerTimes& m) { m.serverTimes.push_back(serverTime("")); }),
         ""},
        {"group with a resource without id",
         built<QVProtoHttpDeviceGroup>([](QVProtoHttpDeviceGroup& m) { m.resource.push_back(resource("", 0)); }),
         ""},
        {"channel state: the stream states' empty errmsg is not looked into", fresh<QVProtoHttpChannelStatus>(),
         ""},
        {"default bare reply", fresh<QVProtoHttpResponse>(), ""},
        {"default server details", fresh<QVProtoHttpServerDetails>(), ""},
        {"default login reply", fresh<QVProtoHttpLoginResponse>(), ""},
        {"default layout node", fresh<QVProtoHttpLayoutNode>(), ""},
        {"default rule trigger", fresh<QVProtoHttpEventRuleClientTrigger>(), ""},
        {"default record", fresh<QVProtoHttpRecord>(), ""},
        {"default tag", fresh<QVProtoHttpTagInfo>(), ""},
        {"default storage schedule", fresh<QVProtoHttpStorageSchedule>(), ""},
        {"default start request", fresh<QVProtoHttpExternalOutputStartRequest>(), ""},
    };
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row builds its own record and hands over the field name expected in the refusal.
        expectRefusedOnlyWhenMissing(*c.make(), c.missing);
    }

    // The text is the same kind as after a read but names the serializing side, so a log line
    // tells in which direction a record was refused.
    const std::string refused = checkFailedText("Serialize", "QVProtoHttpServerTime", "serverId");
    LogCapture cap;
    // The refusal is checked in two ways, through the returned string and through the warning,
    // because the call does not throw and a caller that ignores the result learns of it from the
    // log alone.
    EXPECT_EQ(QVPacket::serializeAsString(QVProtoHttpServerTime()), "");
    EXPECT_TRUE(hasWarning(cap, refused));
}

// ---------------------------------------------------------------------------------------------
// Numbers a record does not declare, and declared numbers with another wire type, are kept and
// written back ahead of the known fields.

TEST(QVProtoHttpWire, KeepsUndeclaredFieldsAndWritesThemFirst) {
    // A row gives the input, the fields that should be kept as pairs, and the bytes written back.
    // In a pair the first number is 1 for a varint and 2 for a field with a length, and the second
    // is the field number: 18 01 42 00 gives {1, 3} and {2, 8}. For the pattern, 08 01 18 00 48 07
    // comes back as 48 07 08 01 12 00 18 00: the stranger moves to the front, and the absent name
    // is filled in as 12 00. A comparison of input and output bytes is therefore no test for
    // equality.
    const KeptFieldsCase cases[] = {
        {"server time: numbers 3 and 8", fresh<QVProtoHttpServerTime>(), "0A 01 61 12 00 18 01 42 00",
         {{1, 3}, {2, 8}}, "18 01 42 00 0A 01 61 12 06 " + kTimeInfo + " 48 00"},
        {"basic information: number 2", fresh<QVProtoHttpDeviceBasicInfo>(), "08 01 12 01 78", {{2, 2}},
         "12 01 78 08 01 1A 00 22 00 2A 00 32 00 3A 00 42 00 4A 00"},
        {"device: numbers 13 and 20", fresh<QVProtoHttpDeviceInfo>(), "08 00 10 00 20 00 38 00 50 00 68 01 A2 01 00",
         {{1, 13}, {2, 20}}, "68 01 A2 01 00 " + kDeviceInfoDefault},
        {"channel state: packed capabilities", fresh<QVProtoHttpChannelStatus>(),
         "08 00 10 00 18 00 22 02 01 02 2A 02 08 00", {{2, 4}}, "22 02 01 02 " + kChannelStatus},
        {"layout node: angle as a varint, the node still complete", fresh<QVProtoHttpLayoutNode>(),
         "08 05 " + kLayoutNodeDefault, {{1, 1}}, "08 05 " + kLayoutNodeDefault},
        {"pattern: field 9", fresh<QVProtoHttpPtzPattern>(), "08 01 18 00 48 07", {{1, 9}},
         "48 07 08 01 12 00 18 00"},
        {"tags: field 2", fresh<QVProtoHttpTagInfos>(), "12 00", {{2, 2}}, "12 00"},
        {"groups reply: errorCode as a text", fresh<QVProtoHttpBitcontrolGroupInfos>(), "0A 00", {{2, 1}},
         "0A 00 08 00"},
    };
    // Two rows deserve care. Packed capabilities stay one block under number 4 and do not reach
    // the list, so a sender that packs them is accepted but its values are not seen. In the layout
    // node the varint under number 1 is kept beside the real angle; the node is complete because
    // the fixed 32-bit angle arrives too.
    expectCases(cases);

    // A node whose angle arrives only as a varint is not a node.
    QVProtoHttpLayoutNode node;
    // The bytes hold all the other required parts of a node, so the failure can come from nothing
    // but the wire type of the angle.
    LogCapture cap;
    EXPECT_FALSE(QVPacket::parseFromString(
        hexBytes("08 05 12 02 08 00 1A 06 08 00 10 00 18 00 20 00 28 00 30 00"), node, true));
    EXPECT_TRUE(hasWarning(cap, "parseFromPtr failed: QVProtoHttpLayoutNode"));
    // A failed read does not clear the record: what was gathered before the failure is still
    // there, here the varint under number 1. A caller should not reuse such a record as if it were
    // fresh.
    ASSERT_EQ(node.unknownFields.size(), 1u);
    EXPECT_EQ(node.unknownFields[0].fieldNumber, 1);
}

// ---------------------------------------------------------------------------------------------
// A list element is appended only when its own read succeeds; nothing after it is lost, and its
// bytes are kept and written back first.

TEST(QVProtoHttpLists, FailedElementsAreLeftOutAndReadingGoesOn) {
    // A row gives the input, a check on the record that was read, and the bytes written
    // afterwards. In the first row the element 12 03 0A 01 61 has an id but no time, so it is not
    // appended and its bytes are kept as an undeclared field. The next element is read. On
    // writing, the kept bytes come first, then 08 00, then the good element, which grew from 7 to
    // 13 bytes (0D) because its time is now written in full.
    const ReadBackCase cases[] = {
        {"server times: an element without its time", fresh<QVProtoHttpServerTimes>(),
         "08 00 12 03 0A 01 61 12 07 0A 01 62 12 00 48 05",
         checkRecord<QVProtoHttpServerTimes>([](const auto& m) {
             // ASSERT leaves just this function, but that is enough to keep the index below from
             // reaching into an empty list.
             ASSERT_EQ(m.serverTimes.size(), 1u);
             EXPECT_EQ(m.serverTimes[0].serverId, "b");
             EXPECT_EQ(m.serverTimes[0].vmsUtcTimeMs, 5u);
         }),
         "12 03 0A 01 61 08 00 12 0D 0A 01 62 12 06 " + kTimeInfo + " 48 05"},
        {"server times: an element with an empty id is read", fresh<QVProtoHttpServerTimes>(),
         "08 00 12 04 0A 00 12 00",
         checkRecord<QVProtoHttpServerTimes>([](const auto& m) {
             // The reader of an element asks whether the tags arrived, not whether the text has
             // characters. The check for required texts is applied to the outer record alone, so a
             // receiver of such a list must be ready for an element without an id.
             ASSERT_EQ(m.serverTimes.size(), 1u);
             EXPECT_EQ(m.serverTimes[0].serverId, "");
         }),
         "08 00 12 0C 0A 00 12 06 " + kTimeInfo + " 48 00"},
        {"group: resource without type, then a good one", fresh<QVProtoHttpDeviceGroup>(),
         "0A 03 0A 01 61 0A 05 0A 01 62 10 01 18 04",
         checkRecord<QVProtoHttpDeviceGroup>([](const auto& m) {
             // The resource "a" lacks its type and is left out, yet it is written back under the
             // same tag 0A ahead of "b". A receiver therefore sees two entries for field 1 while
             // this record holds one.
             ASSERT_EQ(m.resource.size(), 1u);
             EXPECT_EQ(m.resource[0].resourceId, "b");
             // The index stands after both resources in the input, so its value proves that the
             // failed element did not end the read.
             EXPECT_EQ(m.index, 4);
         }),
         "0A 03 0A 01 61 0A 05 0A 01 62 10 01 12 00 18 04 22 00 2A 00"},
        {"group: a resource with an empty id is read", fresh<QVProtoHttpDeviceGroup>(), "0A 04 0A 00 10 00 18 00",
         checkRecord<QVProtoHttpDeviceGroup>([](const auto& m) {
             ASSERT_EQ(m.resource.size(), 1u);
             EXPECT_EQ(m.resource[0].resourceId, "");
         }),
         "0A 04 0A 00 10 00 12 00 18 00 22 00 2A 00"},
        {"device state: channel state without online", fresh<QVProtoHttpDeviceStatu>(),
         "08 01 10 01 18 00 22 04 08 00 10 00 28 02",
         checkRecord<QVProtoHttpDeviceStatu>([](const auto& m) {
             // The channel state ends after its number, without the online flag and the recording
             // state. It is dropped whole; there is no half-filled entry in the list.
             EXPECT_TRUE(m.channelStatus.empty());
             EXPECT_EQ(m.qvwpStatus, 2);
         }),
         "22 04 08 00 10 00 08 01 10 01 18 00 28 02"},
        {"layout: a node without channel, then a name", fresh<QVProtoHttpLayout>(),
         "0A 02 08 00 1A 01 6E",
         checkRecord<QVProtoHttpLayout>([](const auto& m) {
             // The bytes 08 00 inside the node give number 1 as a varint, which is not an angle,
             // and nothing else the node needs. The name that follows is still read.
             EXPECT_TRUE(m.nodes.empty());
             EXPECT_EQ(m.viewName, "n");
         }),
         "0A 02 08 00 12 00 1A 01 6E"},
        {"client triggers: an entry whose trigger lacks icon", fresh<QVProtoHttpClientTriggers>(),
         "08 00 12 05 0A 01 65 12 00 12 04 12 02 08 01",
         checkRecord<QVProtoHttpClientTriggers>([](const auto& m) {
             // The first entry does contain a trigger, but that trigger has no icon, so the
             // failure passes up from the nested record to the entry. The second entry has no rule
             // id and is accepted all the same, since the id is optional; it is written back as 0A
             // 00.
             ASSERT_EQ(m.triggers.size(), 1u);
             EXPECT_EQ(m.triggers[0].trigger.icon, 1);
         }),
         "12 05 0A 01 65 12 00 08 00 12 08 0A 00 12 04 08 01 12 00"},
        {"presets: a preset without type", fresh<QVProtoHttpPtzPresets>(), "08 00 12 02 08 01",
         checkRecord<QVProtoHttpPtzPresets>([](const auto& m) { EXPECT_TRUE(m.presets.empty()); }),
         "12 02 08 01 08 00"},
        {"tags: a tag with an empty camera", fresh<QVProtoHttpTagInfos>(), "0A 02 0A 00 0A 06 0A 04 08 01 10 02",
         checkRecord<QVProtoHttpTagInfos>([](const auto& m) {
             // A camera of length zero is present but incomplete, which spoils the tag around it.
             // The good tag has just the camera and comes back with all its fields, 22 bytes (16
             // hex).
             ASSERT_EQ(m.infos.size(), 1u);
             EXPECT_EQ(m.infos[0].cameraId.deviceId, 1u);
         }),
         "0A 02 0A 00 0A 16 0A 04 08 01 10 02 12 00 1A 00 22 00 28 00 30 00 38 00 40 00 4A 00"},
        {"start request: an output without its required numbers keeps what arrived",
         fresh<QVProtoHttpExternalOutputStartRequest>(), "0A 04 08 01 10 02 12 02 08 05",
         checkRecord<QVProtoHttpExternalOutputStartRequest>([](const auto& m) { EXPECT_EQ(m.info.index, 5u); }),
         "0A 04 08 01 10 02 12 0C 08 05 10 00 18 00 20 00 28 00 30 00"},
    };
    // The last row differs from the list rows. The output of a start request is a single, optional
    // record, so when it is incomplete the request still succeeds, the value that did arrive stays
    // in place (index 5), and the rest is written as zeros. Nothing is moved to the undeclared
    // fields.
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// JSON form.

TEST(QVProtoHttpJson, KeysInFieldOrder) {
    // The records are at or near their defaults, so each key has to be present without anyone
    // setting it. This is unlike the wire form, where an empty list leaves no trace. The spellings
    // are part of the interface, among them capabilitys, fisheyeDisPlay and the mix of streamid
    // and streamId; correcting one here and in the record would break whoever reads that key.
    const KeysCase cases[] = {
        {"bare reply", jsonOf(QVProtoHttpResponse()), {"errorCode"}},
        {"system", jsonOf(QVProtoHttpSystemInfo()), {"errorCode", "systemId", "systemName"}},
        {"server", jsonOf(QVProtoHttpServerInfo()),
         {"serverId", "serverName", "version", "ipAddrs", "mqWorkPort", "rtspWorkPort"}},
        {"running state", jsonOf(QVProtoHttpServerRunInfo()), {"isMasterServer", "serverOnline", "serverIsReady"}},
        {"server detail", jsonOf(QVProtoHttpServerDetail()), {"serverInfo", "serverRunInfo"}},
        {"server details", jsonOf(QVProtoHttpServerDetails()), {"errorCode", "systemInfo", "serverInfos"}},
        {"server time", jsonOf(serverTime("a")), {"serverId", "serverTime", "vmsUtcTimeMs"}},
        {"server times", jsonOf(QVProtoHttpServerTimes()), {"errorCode", "serverTimes"}},
        {"login reply", jsonOf(QVProtoHttpLoginResponse()),
         {"errorCode", "leaveLockCount", "leaveLockTime", "permission", "session", "userId", "userRolesId",
          "userRolesType", "userRoleInfos"}},
        {"group resource", jsonOf(resource("r", 0)), {"resourceId", "resourceType"}},
        {"group", jsonOf(QVProtoHttpDeviceGroup()), {"resource", "groupId", "index", "name", "parentId"}},
        {"groups", jsonOf(QVProtoHttpDeviceGroups()), {"errorCode", "infos", "hideEmptyGroup"}},
        {"channel state", jsonOf(QVProtoHttpChannelStatus()),
         {"errorCode", "channelId", "online", "capabilitys", "recordStatus"}},
        {"role cameras", jsonOf(QVProtoHttpRoleCameras()), {"errorCode", "userRolesId", "cameras"}},
        {"device", jsonOf(QVProtoHttpDeviceInfo()),
         {"devId", "dctype", "addr", "port", "mac", "name", "isDisable", "serverId", "runServerId", "deviceType",
          "channelInfos", "opttype", "httpport", "httpsport", "loginport", "loginusedhttps"}},
        {"devices", jsonOf(QVProtoHttpDeviceInfos()), {"errorCode", "deviceInfos"}},
        {"device state", jsonOf(QVProtoHttpDeviceStatu()), {"devId", "online", "errCode", "channelStatus", "qvwpStatus"}},
        {"device states", jsonOf(QVProtoHttpDeviceStatus()), {"errorCode", "status"}},
        {"basic information", jsonOf(QVProtoHttpDeviceBasicInfo()),
         {"deviceId", "deviceName", "firmwareVersion", "manufacturer", "model", "serialNumber", "hardwareVersion",
          "chipInfo"}},
        {"audio reply", jsonOf(QVProtoHttpSupportAudioResponse()), {"errorCode", "support"}},
        {"fisheye", jsonOf(QVProtoHttpFishEye()), {"fisheyeDisPlay", "fisheyeEnable", "fisheyeInstall", "fisheyePtz"}},
        {"layout node", jsonOf(QVProtoHttpLayoutNode()),
         {"angle", "audio", "fishEye", "streamType", "deviceId", "channelId"}},
        {"layout", jsonOf(QVProtoHttpLayout()), {"nodes", "viewId", "viewName"}},
        {"rule trigger", jsonOf(QVProtoHttpEventRuleClientTrigger()), {"eventRuleId", "trigger"}},
        {"client triggers", jsonOf(QVProtoHttpClientTriggers()), {"errorCode", "triggers"}},
        {"notice", jsonOf(QVProtoHttpEventRuleNotify()),
         {"time", "type", "serverId", "require", "detail", "level", "image"}},
        {"PTZ command", jsonOf(QVProtoHttpPtzRequest()),
         {"deviceId", "channelId", "streamid", "cmd", "param1", "param2"}},
        {"speed reply", jsonOf(QVProtoHttpPtzSpeedResponse()), {"errorCode", "speed"}},
        {"speed request", jsonOf(QVProtoHttpPtzSpeedRequest()), {"deviceId", "channelId", "speed"}},
        {"index request", jsonOf(QVProtoHttpPtzIndexRequest()), {"deviceId", "channelId", "index", "streamid", "name"}},
        {"preset", jsonOf(QVProtoHttpPtzPreset()), {"enable", "index", "name", "streamId", "type"}},
        {"patrol stop", jsonOf(QVProtoHttpPtzPatrolPreset()), {"presetIndex", "speed", "time"}},
        {"patrol", jsonOf(QVProtoHttpPtzPatrol()), {"index", "name", "preset", "status", "streamId"}},
        {"pattern", jsonOf(QVProtoHttpPtzPattern()), {"index", "name", "status"}},
        {"presets", jsonOf(QVProtoHttpPtzPresets()), {"errorCode", "presets"}},
        {"patrols", jsonOf(QVProtoHttpPtzPatrols()), {"errorCode", "patrols"}},
        {"patterns", jsonOf(QVProtoHttpPtzPatterns()), {"errorCode", "patterns"}},
        {"record", jsonOf(QVProtoHttpRecord()),
         {"channelId", "deviceId", "fileNo", "recordId", "recordSize", "serverId", "startTime", "stopTime",
          "streamType", "trigger", "volumeId"}},
        {"records", jsonOf(QVProtoHttpRecords()), {"errorCode", "records"}},
        {"user change", jsonOf(QVProtoHttpUserChangedNotify()),
         {"errorCode", "type", "userId", "userName", "userRolesId"}},
        {"detached server", jsonOf(QVProtoHttpServerDetached()), {"errorCode", "serverId", "serverIp"}},
        {"playback request", jsonOf(QVProtoHttpVodRtspRequest()),
         {"deviceId", "channelId", "streamType", "startTime", "stopTime"}},
        {"playback reply", jsonOf(QVProtoHttpVodRtspResponse()),
         {"errorCode", "errorMsg", "mainStreamUrl", "subStreamUrl"}},
        {"tag", jsonOf(QVProtoHttpTagInfo()),
         {"cameraId", "tagid", "tagname", "description", "starttime", "stoptime", "createtime", "tagtype", "userId"}},
        {"tags", jsonOf(QVProtoHttpTagInfos()), {"infos"}},
        {"output request", jsonOf(QVProtoHttpExternalOutputRequest()), {"cameraId", "infos"}},
        {"start request", jsonOf(QVProtoHttpExternalOutputStartRequest()), {"cameraId", "info"}},
        {"video settings request", jsonOf(QVProtoHttpVideoConfigRequest()), {"cameraId", "infos"}},
        {"group channel", jsonOf(QVProtoHttpBitcontrolGroupChannel()),
         {"deviceId", "channelId", "name", "dctype", "addr", "port"}},
        {"bit-control group", jsonOf(QVProtoHttpBitcontrolGroupInfo()),
         {"groupId", "parentId", "index", "name", "channels"}},
        {"bit-control groups", jsonOf(QVProtoHttpBitcontrolGroupInfos()), {"errorCode", "infos"}},
        {"schedule", jsonOf(QVProtoHttpSchedule()), {"week1", "week2", "week3", "week4", "week5", "week6", "week7"}},
        {"storage schedule", jsonOf(QVProtoHttpStorageSchedule()), {"cameraId", "enable", "schedule"}},
    };
    expectCases(cases);

    // Nested records are objects with all their keys, empty lists empty arrays.
    const JsonValue details = jsonOf(QVProtoHttpServerDetails());
    expectKeys(details["systemInfo"], {"errorCode", "systemId", "systemName"});
    EXPECT_EQ(typeOf(details["serverInfos"]), 5);
    EXPECT_EQ(details["serverInfos"].size(), 0u);
    // This goes two levels down, from the channel state through the recording state to one stream,
    // to show that the inner records bring their full set of keys as well.
    const JsonValue status = jsonOf(QVProtoHttpChannelStatus());
    expectKeys(status["recordStatus"], {"hasrecord", "mainStreamStatus", "subStreamStatus"});
    expectKeys(status["recordStatus"]["subStreamStatus"], {"needrecord", "recordstatus", "errmsg", "errcode"});
    const JsonValue node = jsonOf(QVProtoHttpLayoutNode());
    expectKeys(node["fishEye"], {"fisheyeDisPlay", "fisheyeEnable", "fisheyeInstall", "fisheyePtz"});
    expectKeys(node["audio"], {"playAudio"});
    const JsonValue start = jsonOf(QVProtoHttpExternalOutputStartRequest());
    expectKeys(start["info"],
               {"index", "normalStatus", "currStatus", "actioStartStatus", "actionType", "customizeTime"});
    const JsonValue schedule = jsonOf(QVProtoHttpStorageSchedule());
    // For an object, size() counts the keys, one for each day, including days that hold no bytes.
    EXPECT_EQ(schedule["schedule"].size(), 7u);
    EXPECT_EQ(schedule["schedule"]["week1"]->toString(), "");
    // The same kind number is expected for each list below, whether it holds records or texts. A
    // reader can loop over the value without first testing whether the key exists.
    EXPECT_EQ(typeOf(jsonOf(QVProtoHttpDeviceGroup())["resource"]), 5);
    EXPECT_EQ(typeOf(jsonOf(QVProtoHttpDeviceInfo())["channelInfos"]), 5);
    EXPECT_EQ(typeOf(jsonOf(QVProtoHttpLayout())["nodes"]), 5);
    EXPECT_EQ(typeOf(jsonOf(QVProtoHttpPtzPresets())["presets"]), 5);
    EXPECT_EQ(typeOf(jsonOf(QVProtoHttpServerDetached())["serverIp"]), 5);
    EXPECT_EQ(typeOf(jsonOf(QVProtoHttpTagInfos())["infos"]), 5);
    EXPECT_EQ(typeOf(jsonOf(QVProtoHttpBitcontrolGroupInfo())["channels"]), 5);
}

TEST(QVProtoHttpJson, ValuesOfEveryKind) {
    {
        QVProtoHttpLoginResponse login;
        // 2^63 is one more than the largest signed 64-bit number, so any step that used a signed
        // type would turn it negative.
        login.permission = 1ull << 63;
        login.userRolesType = -1;
        JsonValue json = jsonOf(login);
        EXPECT_EQ(typeOf(json["permission"]), 2);
        EXPECT_EQ(json["permission"]->toUint64(), 9223372036854775808ull);
        EXPECT_EQ(json["userRolesType"]->toInt(), -1);
        // The printed text is searched too, because a correct value in memory could still be
        // printed with a minus sign or as a rounded floating-point number. All nineteen digits
        // have to be there.
        EXPECT_NE(json.toString().find("\"permission\":9223372036854775808"), std::string::npos);
        // The largest value is the harder case for rounding: a double would turn
        // 18446744073709551615 into 2^64.
        login.permission = UINT64_MAX;
        EXPECT_NE(jsonOf(login).toString().find("\"permission\":18446744073709551615"), std::string::npos);
    }
    {
        QVProtoHttpLayoutNode node;
        // 90 and the 1.5 used below have exact binary forms, so comparing a float with a double by
        // equality is sound for them. A value such as 0.1 would not allow it.
        node.angle = 90.0f;
        EXPECT_EQ(jsonOf(node)["angle"]->toDouble(), 90.0);
        QVProtoHttpLayoutNode back;
        // Just two keys are given. On the wire a node with so little would be rejected, but a JSON
        // read takes what is there and leaves the other members as they were.
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"angle":1.5,"channelId":4294967295})"), &back, false));
        EXPECT_EQ(back.angle, 1.5f);
        EXPECT_EQ(back.channelId, 4294967295u);
    }
    {
        QVProtoHttpDeviceGroups groups;
        const JsonValue json = jsonOf(groups);
        // A false flag is written as a boolean of its own and not left out, nor turned into the
        // number 0.
        EXPECT_EQ(typeOf(json["hideEmptyGroup"]), 7);
        EXPECT_FALSE(json["hideEmptyGroup"]->toBool());
        // The type is written as its number, so a value without a name survives where a table of
        // names would have nothing to write.
        EXPECT_EQ(jsonOf(resource("r", -1))["resourceType"]->toInt(), -1);
    }
    {
        QVProtoHttpChannelStatus status;
        status.capabilitys = {3, -1};
        const JsonValue json = jsonOf(status);
        // The list becomes one JSON array, while on the wire the same two values are two separate
        // fields. The negative element must stay negative inside it.
        ASSERT_EQ(typeOf(json["capabilitys"]), 5);
        ASSERT_EQ(json["capabilitys"].size(), 2u);
        EXPECT_EQ(json["capabilitys"][1]->toInt(), -1);
    }
    {
        QVProtoHttpSchedule schedule;
        // The first byte is zero, so the length must be given or the string would be empty.
        schedule.week1 = SharedBuffer(std::string("\x00\xFF\x0F", 3));
        const JsonValue json = jsonOf(schedule);
        // Byte fields become Base64 text. The 24 bits 00 FF 0F split into the groups 0, 15, 60 and
        // 15, which are the letters A, P, 8 and P. Three bytes give exactly four characters, so no
        // padding appears.
        EXPECT_EQ(json["week1"]->toString(), "AP8P");
        EXPECT_EQ(json["week2"]->toString(), "");
        QVProtoHttpSchedule back;
        // Reading decodes the text again, so the buffer holds the three raw bytes and not the four
        // characters.
        ASSERT_TRUE(QVPacket::parseFromJson(json, &back, false));
        EXPECT_EQ(back.week1.toStdString(), std::string("\x00\xFF\x0F", 3));
        EXPECT_EQ(back.week2.size(), 0u);
    }
    {
        QVProtoHttpBitcontrolGroupChannel channel;
        // Both numbers sit in one record with different signs: -1 has to come back through toInt
        // and 65535 through toUint32.
        channel.dctype = -1;
        channel.port = 65535;
        const JsonValue json = jsonOf(channel);
        EXPECT_EQ(json["dctype"]->toInt(), -1);
        EXPECT_EQ(json["port"]->toUint32(), 65535u);
    }
    {
        QVProtoHttpClientTriggers triggers;
        triggers.triggers.emplace_back();
        triggers.triggers[0].eventRuleId = "e";
        // The icon is not set, yet its key is expected in the nested trigger below. List elements
        // are written as completely as a record on its own.
        triggers.triggers[0].trigger.remark = "r";
        const JsonValue json = jsonOf(triggers);
        ASSERT_EQ(json["triggers"].size(), 1u);
        expectKeys(json["triggers"][0], {"eventRuleId", "trigger"});
        expectKeys(json["triggers"][0]["trigger"], {"icon", "remark"});
        EXPECT_EQ(json["triggers"][0]["trigger"]["remark"]->toString(), "r");
    }
}

// Each record reads only its own spelling of a key.
TEST(QVProtoHttpJson, ReadsOnlyItsOwnSpelling) {
    QVProtoHttpPtzRequest command;
    // Both spellings are present with different values, so the result shows which one was taken: 7
    // belongs to streamid, 4 to the other.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"streamId":4,"streamid":7})"), &command, false));
    EXPECT_EQ(command.streamid, 7u);
    QVProtoHttpPtzRequest commandOther;
    // With just the other spelling the read still reports success and the member keeps its
    // default. A sender with a misspelled key gets no error, so the effect is a silent zero.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"streamId":4})"), &commandOther, false));
    EXPECT_EQ(commandOther.streamid, 0u);

    QVProtoHttpPtzPreset preset;
    // The preset is the mirror image: its key is streamId, and here streamid is the one that is
    // ignored. The two records cannot share a helper that assumes one spelling.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"streamid":4})"), &preset, false));
    EXPECT_EQ(preset.streamId, 0);
    // The same record is used again. The check before this call saw 0, so the -4 can come from
    // this read alone; it also shows that the number is signed here, unlike the one in the PTZ
    // command.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"streamId":-4})"), &preset, false));
    EXPECT_EQ(preset.streamId, -4);

    QVProtoHttpTagInfo tag;
    // Neither tagId nor cameraInfo belongs to this record. The whole nested object under the
    // unknown key is passed over, so the device number inside it does not reach cameraId.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"tagId":"x","cameraInfo":{"deviceId":2}})"), &tag, false));
    EXPECT_EQ(tag.tagid, "");
    EXPECT_EQ(tag.cameraId.deviceId, 0u);
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"tagid":"t","cameraId":{"deviceId":2,"channelId":1}})"), &tag,
                                        false));
    EXPECT_EQ(tag.tagid, "t");
    EXPECT_EQ(tag.cameraId.deviceId, 2u);

    QVProtoHttpChannelStatus status;
    // The usual spelling is ignored and the odd one is read; had both been read, the list would
    // hold two values.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"capabilities":[1],"capabilitys":[2]})"), &status, false));
    EXPECT_EQ(status.capabilitys, (std::vector<int32_t>{2}));

    QVProtoHttpDeviceStatu device;
    // The two keys differ in the case of a single letter, so the lookup has to be case-sensitive.
    // The same holds for the fisheye key below.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"qvwpstatus":1,"qvwpStatus":3})"), &device, false));
    EXPECT_EQ(device.qvwpStatus, 3);

    QVProtoHttpFishEye fish;
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"fisheyeDisplay":1,"fisheyeDisPlay":2})"), &fish, false));
    EXPECT_EQ(fish.fisheyeDisPlay, 2);
}

// Required checks after a JSON read: only the two required texts can fail; absent numbers never do.
TEST(QVProtoHttpJson, RequiredChecksAfterTheRead) {
    // The key is present and its text has no characters, the JSON counterpart of the 0A 00 rows on
    // the wire.
    const JsonValue emptyId = jsonObject({{"serverId", text("")}});
    const JsonValue emptyResource = jsonObject({{"resourceId", text("")}, {"resourceType", Value(int32_t(1))}});
    const JsonValue none = jsonObject();
    // Compare these rows with the wire cases. A speed reply without its speed is rejected on the
    // wire, where a missing tag is noticed, but accepted from JSON, where an absent key leaves the
    // default number in place. A caller that must know whether a number was sent has to look at
    // the JSON itself before reading it into a record.
    const JsonParseCase cases[] = {
        {"server time with an empty id", &parsesJson<QVProtoHttpServerTime>, emptyId, false},
        {"group resource with an empty id", &parsesJson<QVProtoHttpDeviceGroupResource>, emptyResource, false},
        {"speed reply without speed", &parsesJson<QVProtoHttpPtzSpeedResponse>, none, true},
        {"bare reply from {}", &parsesJson<QVProtoHttpResponse>, none, true},
        {"login reply from {}", &parsesJson<QVProtoHttpLoginResponse>, none, true},
        {"layout node from {}", &parsesJson<QVProtoHttpLayoutNode>, none, true},
        {"tag from {}", &parsesJson<QVProtoHttpTagInfo>, none, true},
        {"server times from {}", &parsesJson<QVProtoHttpServerTimes>, none, true},
        {"storage schedule from {}", &parsesJson<QVProtoHttpStorageSchedule>, none, true},
    };
    for (const JsonParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The row holds a pointer to a reader for one type, so records of different types can
        // share one loop.
        EXPECT_EQ(c.parse(c.json), c.ok);
    }
    QVProtoHttpServerTime time;
    LogCapture cap;
    // The table above checks just the result; this repeats one failing row to check that the log
    // names the type and the field.
    EXPECT_FALSE(QVPacket::parseFromJson(emptyId, &time, true));
    EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", "QVProtoHttpServerTime", "serverId")));
}

// Lists: a value that is not an array leaves the list alone and the read goes on; an array appends.
TEST(QVProtoHttpJson, ListsAppendAndIgnoreNonArrays) {
    QVProtoHttpServerInfo server;
    // The list starts with an element so that three outcomes can be told apart: left alone,
    // replaced or extended.
    server.ipAddrs = {"a"};
    // A bare text is not taken as a list of one. The port stands after it in the object and is
    // still read, so the unusable value does not stop the rest.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"ipAddrs":"b","mqWorkPort":5})"), &server, false));
    EXPECT_EQ(server.ipAddrs, (std::vector<std::string>{"a"}));
    EXPECT_EQ(server.mqWorkPort, 5u);
    // The second read goes into the same record and adds to what is there, giving a and b. Code
    // that reuses a record for several reads has to empty its lists first, or old elements remain
    // in front of the new ones.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"ipAddrs":["b"]})"), &server, false));
    EXPECT_EQ(server.ipAddrs, (std::vector<std::string>{"a", "b"}));

    QVProtoHttpChannelStatus status;
    status.capabilitys = {1};
    // The same rule for a list of numbers: the plain 2 is not appended, and the flag next to it is
    // read.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"capabilitys":2,"online":true})"), &status, false));
    EXPECT_EQ(status.capabilitys, (std::vector<int32_t>{1}));
    EXPECT_TRUE(status.online);

    QVProtoHttpPtzPatrol patrol;
    // Each stop gives its index and nothing more. On the wire a stop without its time would be
    // left out of the list, but from JSON both are appended.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"preset":[{"presetIndex":1},{"presetIndex":2}]})"), &patrol,
                                        false));
    ASSERT_EQ(patrol.preset.size(), 2u);
    EXPECT_EQ(patrol.preset[1].presetIndex, 2);

    // The row stores a factory, so each pass of the loop starts with a record of its own and
    // nothing carries over between rows.
    struct Case {
        const char* what;
        Factory blank;
        const char* json;
    } notArrays[] = {
        {"presets", fresh<QVProtoHttpPtzPresets>(), R"({"presets":{},"errorCode":3})"},
        {"patrols", fresh<QVProtoHttpPtzPatrols>(), R"({"patrols":1,"errorCode":3})"},
        {"patterns", fresh<QVProtoHttpPtzPatterns>(), R"({"patterns":"x","errorCode":3})"},
        {"records", fresh<QVProtoHttpRecords>(), R"({"records":true,"errorCode":3})"},
        {"bit-control groups", fresh<QVProtoHttpBitcontrolGroupInfos>(), R"({"infos":{},"errorCode":3})"},
    };
    for (const Case& c : notArrays) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.blank();
        ASSERT_TRUE(QVPacket::parseFromJson(parseJson(c.json), p.get(), false));
        // The loop sees the record through its common base, which offers no errorCode member, so
        // the value is fetched from the JSON form instead.
        EXPECT_EQ(jsonOf(*p)["errorCode"]->toInt(), 3);
        // Two bytes are the errorCode alone. Any element appended by mistake would add a field 2
        // behind it, so this also proves the list empty without knowing its type.
        EXPECT_EQ(hexOf(*p), "08 03");
    }

    QVProtoHttpTagInfos tags;
    // A single object is not taken as a list with one tag either, even though its key would fit a
    // tag.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"infos":{"tagid":"x"}})"), &tags, false));
    EXPECT_TRUE(tags.infos.empty());
    QVProtoHttpBitcontrolGroupInfo group;
    // The key channels is passed over because of its value, and the name beside it still arrives.
    ASSERT_TRUE(QVPacket::parseFromJson(parseJson(R"({"channels":7,"name":"g"})"), &group, false));
    EXPECT_TRUE(group.channels.empty());
    EXPECT_EQ(group.name, "g");
}

// JSON written by a record reads back into the same record: same wire bytes afterwards.
TEST(QVProtoHttpJson, RoundTripsThroughJson) {
    // Each row fills a record with values that tend to get lost on the way: negative numbers, the
    // largest unsigned ones, numbers without a name in their enumeration, and elements in nested
    // lists. The comparison is made on the wire bytes, so a changed value shows even in a member
    // that nobody thought to compare.
    const JsonRoundTripCase cases[] = {
        jsonRoundTrip<QVProtoHttpServerDetails>("server details", [](QVProtoHttpServerDetails& m) {
            m.errorCode = -3;
            m.systemInfo.systemId = "s";
            // Two servers are filled differently, the first with addresses and a port, the second
            // with a running flag, so elements that were swapped or merged would change the bytes.
            m.serverInfos.resize(2);
            m.serverInfos[0].serverInfo.ipAddrs = {"10.0.0.1", "fe80::1"};
            m.serverInfos[0].serverInfo.rtspWorkPort = 554;
            m.serverInfos[1].serverRunInfo.serverOnline = true;
        }),
        jsonRoundTrip<QVProtoHttpServerTimes>("server times", [](QVProtoHttpServerTimes& m) {
            m.serverTimes.push_back(serverTime("a"));
            // This value cannot be held exactly by a double, so the round trip fails if the number
            // passes through one.
            m.serverTimes[0].serverTime.utcTimeMs = UINT64_MAX;
            m.serverTimes[0].serverTime.timeZone = -12;
            m.serverTimes[0].vmsUtcTimeMs = 1ull << 50;
        }),
        jsonRoundTrip<QVProtoHttpLoginResponse>("login reply", [](QVProtoHttpLoginResponse& m) {
            m.permission = UINT64_MAX;
            m.session = "k";
            m.userRolesType = -1;
            m.userRoleInfos.resize(1);
            // The cast puts in a role type by number; it has to come back as that same number.
            m.userRoleInfos[0].userRoleType = static_cast<QVProtoUserRoleType>(3);
            m.userRoleInfos[0].userPermission = 1ull << 63;
        }),
        jsonRoundTrip<QVProtoHttpDeviceGroups>("device groups", [](QVProtoHttpDeviceGroups& m) {
            m.infos.resize(1);
            // A negative resource type goes through three levels here, the reply, the group and
            // the resource.
            m.infos[0].resource.push_back(resource("r", -7));
            m.infos[0].index = -1;
            m.hideEmptyGroup = true;
        }),
        jsonRoundTrip<QVProtoHttpDeviceStatus>("device states", [](QVProtoHttpDeviceStatus& m) {
            m.status.resize(1);
            m.status[0].devId = UINT64_MAX;
            m.status[0].channelStatus.resize(1);
            // The channel number is the largest unsigned one here, while the channel of a device
            // in the next row is -1. Mixing up the two kinds would break one of the rows.
            m.status[0].channelStatus[0].channelId = 4294967295u;
            m.status[0].channelStatus[0].capabilitys = {-1, 5};
            m.status[0].channelStatus[0].recordStatus.mainStreamStatus.errmsg = "e";
        }),
        jsonRoundTrip<QVProtoHttpDeviceInfos>("devices", [](QVProtoHttpDeviceInfos& m) {
            m.deviceInfos.resize(1);
            m.deviceInfos[0].port = -1;
            m.deviceInfos[0].channelInfos.resize(1);
            m.deviceInfos[0].channelInfos[0].channelId = -1;
            m.deviceInfos[0].loginport = 4294967295u;
        }),
        jsonRoundTrip<QVProtoHttpLayouts>("layouts", [](QVProtoHttpLayouts& m) {
            m.infos.resize(1);
            m.infos[0].nodes.resize(1);
            // 0.1f has no exact binary form, and the wire carries its four raw bytes. The decimal
            // text in between therefore needs enough digits to lead back to exactly the same
            // float.
            m.infos[0].nodes[0].angle = 0.1f;
            m.infos[0].nodes[0].fishEye.fisheyeInstall = -2;
            m.infos[0].nodes[0].deviceId = 1ull << 40;
        }),
        jsonRoundTrip<QVProtoHttpPtzPatrols>("patrols", [](QVProtoHttpPtzPatrols& m) {
            m.patrols.resize(1);
            m.patrols[0].preset = {stop(1), stop(-1)};
            m.patrols[0].status = true;
        }),
        jsonRoundTrip<QVProtoHttpRecords>("records", [](QVProtoHttpRecords& m) {
            m.records.resize(1);
            m.records[0].channelId = 4294967295u;
            m.records[0].trigger = UINT64_MAX;
            m.records[0].fileNo = -1;
        }),
        jsonRoundTrip<QVProtoHttpTagInfos>("tags", [](QVProtoHttpTagInfos& m) {
            m.infos.resize(1);
            // Device and channel differ, so an exchange of the two would be noticed.
            m.infos[0].cameraId = cam(3, 4);
            m.infos[0].createtime = 1ull << 62;
            m.infos[0].tagtype = -1;
        }),
        jsonRoundTrip<QVProtoHttpExternalOutputStartRequest>("start request", [](QVProtoHttpExternalOutputStartRequest& m) {
            m.cameraId = cam(1, 1);
            m.info.index = 2;
            m.info.actionType = static_cast<QVProtoDevEventExternalOutputActionType>(-1);
            m.info.customizeTime = 30;
        }),
        jsonRoundTrip<QVProtoHttpBitcontrolGroupInfos>("bit-control groups", [](QVProtoHttpBitcontrolGroupInfos& m) {
            m.infos.resize(1);
            // The device number uses all 64 bits, which JSON has to print and read as an unsigned
            // integer.
            m.infos[0].channels = {groupChannel(UINT64_MAX)};
            m.infos[0].channels[0].dctype = -1;
        }),
        jsonRoundTrip<QVProtoHttpStorageSchedule>("storage schedule", [](QVProtoHttpStorageSchedule& m) {
            m.enable = true;
            // 180 bytes become 240 Base64 characters, and on the wire the length needs two bytes
            // (B4 01), so this row also covers a day longer than the 127 bytes that a single
            // length byte can state.
            m.schedule.week7 = SharedBuffer(std::string(180, '\xFF'));
        }),
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// The login session travels but never reaches a log line, also when the input around it is broken.

TEST(QVProtoHttpSecrets, SessionIsNotLogged) {
    QVProtoHttpLoginResponse login;
    login.session = "SessTok42";
    login.userId = "u";
    const std::string bytes = QVPacket::serializeAsString(login);
    // On the wire the session stands as readable text. Finding it first makes sure that the inputs
    // below really contain it, and gives the place for the cut.
    const size_t at = bytes.find("SessTok42");
    ASSERT_NE(at, std::string::npos);

    // The first input ends after "Sess" although the length before it promises nine bytes. The
    // second loses its last two bytes, 40 00, which are userRolesType because the empty role list
    // writes nothing after it. The third is complete but ends in a tag with a wire type that does
    // not exist. The reader thus fails at different moments: during the session, after it, and
    // with the session already stored.
    const std::string inputs[] = {
        bytes.substr(0, at + 4),                    // cut inside the session
        bytes.substr(0, bytes.size() - 2),           // userRolesType never arrives
        bytes + "\x0E",                              // a tag of wire type 6
    };
    for (const std::string& input : inputs) {
        QVProtoHttpLoginResponse back;
        LogCapture cap;
        EXPECT_FALSE(QVPacket::parseFromString(input, back, true));
        // Something must have been logged; otherwise the next check would pass simply because
        // there was nothing to search.
        EXPECT_FALSE(cap.lines.empty());
        // The search uses the first seven characters and not the whole session, so a line that
        // shows a shortened form of at least that length is caught as well.
        EXPECT_FALSE(hasLineContaining(cap, "SessTok"));
    }

    QVProtoHttpLoginResponse back;
    // The counterpart: from intact bytes the session is restored in full, so keeping it out of the
    // log is not achieved by masking the member.
    ASSERT_TRUE(QVPacket::parseFromString(bytes, back, false));
    EXPECT_EQ(back.session, "SessTok42");
    // The JSON form carries the plain session too. Code that prints that JSON would print the
    // session with it.
    EXPECT_EQ(jsonOf(login)["session"]->toString(), "SessTok42");
}

}  // namespace
