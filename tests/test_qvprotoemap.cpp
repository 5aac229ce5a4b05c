// E-map records (maps, placed cameras, elements and presets, map details, updates, change
// notices and edit locks): wire bytes, nested records written whole, required fields and
// missing-field texts, kept fields, failed nested records, the JSON form and the secrets carried.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoemap.pb.h"
#include "messagetest.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;

namespace {

// Default encodings of nested records; every field is always written.
const std::string kImage = "0A 00 10 00";
const std::string kSize = "08 00 10 00 18 00";
const std::string kBlink = "08 00 10 00 22 00";
const std::string kCameraProperty = joinHex({"08 00 10 00 18 00 20 00 28 00 30 00 38 00 42 06", kBlink});  // 22
const std::string kCamera = joinHex({"0A 04 08 00 10 00 12 16", kCameraProperty});                         // 30
const std::string kPosition = "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 50 00";                      // 18
const std::string kAppearance = "08 00 12 00 18 00 22 00 28 00 30 00 38 00";                                // 14
const std::string kElementsProperty = joinHex({"08 00 12 12", kPosition, "1A 0E", kAppearance,
                                               "22 08 0A 00 10 00 18 00 22 00 2A 06 08 00 10 00 1A 00"});  // 56
const std::string kNormalProperty = joinHex({"08 00 10 00 18 00 22 06", kSize, "28 00 30 00"});              // 18
const std::string kProperty = joinHex({"0A 12", kNormalProperty});                                          // 20
const std::string kModifyInfo = "0A 00 12 00 18 00 20 00 2A 00 32 00 38 00 40 00";                           // 16
const std::string kPreset = "0A 00 12 00 1A 0A 08 00 10 00 18 00 20 00 28 00";

// A default map list entry after its mapId field.
std::string infoHex(const std::string& mapIdField) {
    return joinHex({mapIdField, "12 00 1A 00 20 00 2A 00 32 00 3A 00 48 00"});
}

// A detail update with the given mapId field: four single-value updates, no list elements.
std::string updateHex(const std::string& mapIdField) {
    return joinHex({mapIdField, "12 04 08 00 12 00 1A 18 08 00 12 14", kProperty, "22 08 08 00 12 04", kImage,
                    "2A 08 08 00 12 04", kImage});
}

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory; the bytes read back into a fresh record and give the
// same bytes again, with nothing left over.

std::vector<EncodeCase> encodeCases() {
    const std::string user = rawHex(QVProtoUserInfo());
    return {
        // Maps, images and the map list.
        enc<QVProtoEmapAdd>(
            "new map a: images and size written whole (23 bytes)", [](QVProtoEmapAdd& m) { m.name = "a"; },
            "0A 01 61 12 04 0A 00 10 00 1A 04 0A 00 10 00 22 06 08 00 10 00 18 00"),
        enc<QVProtoEmapAddEx>("new map with screen; the inner name is not checked",
                              joinHex({"0A 16 0A 00 12 04", kImage, "1A 04", kImage, "22 06", kSize, "12 00"})),
        enc<QVProtoEmapId>("map id with empty screen id", [](QVProtoEmapId& m) { m.id = "m"; }, "0A 01 6D 12 00"),
        enc<QVProtoEmapSize>(
            "size mode -1 takes ten bytes",
            [](QVProtoEmapSize& m) {
                m.mode = static_cast<QVProtoEmapSizeMode>(-1);
                m.width = 4294967295u;
            },
            joinHex({"08", kMinusOne, "10", kMaxUint32, "18 00"})),
        enc<QVProtoEmapImage>(
            "map image",
            [](QVProtoEmapImage& m) {
                m.id = "m";
                m.imageData.data = SharedBuffer(std::string("\x89PNG", 4));
                m.imageData.format = 2;
            },
            "0A 01 6D 12 08 0A 04 89 50 4E 47 10 02"),
        enc<QVProtoEmapUserPermission>(
            "permission mode -1",
            [](QVProtoEmapUserPermission& m) { m.mode = static_cast<QVprotoEmapUserPermissionMode>(-1); },
            joinHex({"0A 00 10", kMinusOne})),
        enc<QVProtoEmapInfo>(
            "map entry without permissions, sortIndex 2^32",
            [](QVProtoEmapInfo& m) {
                m.mapId = "m";
                m.sortIndex = 1ull << 32;
            },
            "0A 01 6D 12 00 1A 00 20 00 2A 00 32 00 3A 00 48 80 80 80 80 10"),
        enc<QVProtoEmapInfo>(
            "map entry with two permissions (42)",
            [](QVProtoEmapInfo& m) {
                m.mapId = "m";
                m.userPermission.resize(2);
                m.userPermission[0].userId = "u";
                m.userPermission[1].mode = static_cast<QVprotoEmapUserPermissionMode>(3);
            },
            "0A 01 6D 12 00 1A 00 20 00 2A 00 32 00 3A 00 42 05 0A 01 75 10 00 42 04 0A 00 10 03 48 00"),
        enc<QVProtoEmapInfos>(
            "map list whose entry has no mapId",
            [](QVProtoEmapInfos& m) { m.infos.resize(1); }, lenField("0A", infoHex("0A 00"))),
        enc<QVProtoEmapPortalMap>(
            "map ids: one 1A tag each",
            [](QVProtoEmapPortalMap& m) { m.mapIds = {"a", "b"}; }, "1A 01 61 1A 01 62"),
        enc<QVProtoEmapPortalMap>("no map ids: no bytes", ""),

        // Placed cameras, elements and presets.
        enc<QVProtoEmapEventBlink>("default blink", kBlink),
        enc<QVProtoEmapEventBlink>(
            "blink on events 1 and -1, never packed",
            [](QVProtoEmapEventBlink& m) { m.events = {1, -1}; },
            joinHex({"08 00 10 00 18 01 18", kMinusOne, "22 00"})),
        enc<QVProtoEmapCameraProperty>("default camera property (22 bytes)", kCameraProperty),
        enc<QVProtoEmapCamera>("default placed camera (30 bytes)", kCamera),
        enc<QVProtoEmapElementsPosition>("geometry without points", kPosition),
        enc<QVProtoEmapElementsPosition>(
            "geometry: points (4A) before z",
            [](QVProtoEmapElementsPosition& m) {
                m.polygonPoints.resize(2);
                m.polygonPoints[0].x = 1;
                m.polygonPoints[0].y = 2;
                m.polygonPoints[1].x = 3;
                m.polygonPoints[1].y = 4;
                m.z = 5;
            },
            "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 4A 04 08 01 10 02 4A 04 08 03 10 04 50 05"),
        enc<QVProtoEmapElementsAttributes>(
            "attribute kind -1",
            [](QVProtoEmapElementsAttributes& m) { m.type = -1; }, joinHex({"08 00 10", kMinusOne, "1A 00"})),
        enc<QVProtoEmapElementsTextParam>(
            "text t filled with c",
            [](QVProtoEmapElementsTextParam& m) {
                m.text = "t";
                m.textFill = true;
                m.textFillColor = "c";
            },
            "0A 01 74 10 00 18 01 22 01 63"),
        enc<QVProtoEmapElementsProperty>("drawing with an incomplete text: all four texts written", kElementsProperty),
        enc<QVProtoEmapElements>(
            "element e with element kind -2",
            [](QVProtoEmapElements& m) {
                m.elementsId = "e";
                m.type = -2;
            },
            joinHex({"0A 01 65 10 FE FF FF FF FF FF FF FF FF 01 1A 38", kElementsProperty, "22 00"})),
        enc<QVProtoEmapPresetProperty>(
            "hotkey without haveHotkey",
            [](QVProtoEmapPresetProperty& m) { m.hotkey = 5; }, "08 00 10 00 18 00 20 05 28 00"),
        enc<QVProtoEmapPreset>("default preset", kPreset),

        // Map properties and detail.
        enc<QVProtoEmapPresets>("presets of map m", [](QVProtoEmapPresets& m) { m.mapId = "m"; }, "0A 01 6D"),
        enc<QVProtoEmapNormalProperty>("default display settings", kNormalProperty),
        enc<QVProtoEmapProperty>("default property (20 bytes)", kProperty),
        enc<QVProtoEmapModifyInfo>(
            "createTime 2^32, lastModifyTime at most 2^32 - 1",
            [](QVProtoEmapModifyInfo& m) {
                m.createTime = 1ull << 32;
                m.lastModifyTime = 4294967295u;
            },
            joinHex({"0A 00 12 00 18 80 80 80 80 10 20 00 2A 00 32 00 38", kMaxUint32, "40 00"})),
        enc<QVProtoEmapDetail>(
            "map detail: modification and property in full, no list elements",
            [](QVProtoEmapDetail& m) { m.mapId = "m"; }, joinHex({"0A 01 6D 12 10", kModifyInfo, "1A 14", kProperty})),
        enc<QVProtoEmapDetail>(
            "map detail with a camera, an element and a preset",
            [](QVProtoEmapDetail& m) {
                m.mapId = "m";
                m.cameraIcons.resize(1);
                m.elementsIcons.resize(1);
                m.presets.resize(1);
            },
            joinHex({"0A 01 6D 12 10", kModifyInfo, "1A 14", kProperty, "22 1E", kCamera,
                     lenField("2A", joinHex({"0A 00 10 00 1A 38", kElementsProperty, "22 00"})),
                     lenField("32", kPreset)})),

        // Updates, notices and locks.
        enc<QVProtoEmapNameUpdate>("unchanged name", "08 00 12 00"),
        enc<QVProtoEmapImageUpdate>("unchanged image (8 bytes)", "08 00 12 04 0A 00 10 00"),
        enc<QVProtoEmapThumbnailUpdate>("unchanged thumbnail (8 bytes)", "08 00 12 04 0A 00 10 00"),
        enc<QVProtoEmapPropertyUpdate>("unchanged property", joinHex({"08 00 12 14", kProperty})),
        enc<QVProtoEmapElementsImageUpdate>("default element image", "0A 00 12 04 0A 00 10 00"),
        enc<QVProtoEmapDetailUpdate>(
            "update with only mapId: four single-value updates, no list elements",
            [](QVProtoEmapDetailUpdate& m) { m.mapId = "m"; }, updateHex("0A 01 6D")),
        enc<QVProtoEmapDetailUpdate>(
            "update lists in field order; element images as 4A",
            [](QVProtoEmapDetailUpdate& m) {
                m.mapId = "m";
                m.cameraDelete.resize(1);
                m.elementsImageUpdate.resize(1);
                m.presetUpdate.resize(1);
            },
            joinHex({updateHex("0A 01 6D"), "3A 1E", kCamera, "4A 08 0A 00 12 04", kImage, lenField("5A", kPreset)})),
        enc<QVProtoEmapDetailUpdateEx>("update with screen; the inner mapId is not checked",
                                       joinHex({lenField("0A", updateHex("0A 00")), "12 00"})),
        enc<QVProtoEmapChangedNotify>(
            "change notice: entry, update and user always written",
            joinHex({"08 00", lenField("12", infoHex("0A 00")), lenField("1A", updateHex("0A 00")),
                     lenField("22", user), "2A 00 32 00 3A 00"})),
        enc<QVProtoEmapLockEditInfo>(
            "edit lock of map m",
            [](QVProtoEmapLockEditInfo& m) {
                m.mapId = "m";
                m.lock = true;
            },
            joinHex({"0A 01 6D 10 01", lenField("1A", user), "22 00 2A 00 32 00"})),
        enc<QVProtoEmapLockEditInfos>(
            "edit locks whose element has no mapId",
            [](QVProtoEmapLockEditInfos& m) { m.infos.resize(1); },
            lenField("0A", joinHex({"0A 00 10 00", lenField("1A", user), "22 00 2A 00 32 00"}))),
        enc<QVProtoEmapEnterOrExitEditInfo>(
            "entering the edit mode of m1",
            [](QVProtoEmapEnterOrExitEditInfo& m) {
                m.mapId = "m1";
                m.enter = true;
            },
            "0A 02 6D 31 10 01 18 00"),
    };
}

TEST(QVProtoEmapWire, EncodesEveryFieldAndReadsBack) {
    expectCases(encodeCases());
}

// ---------------------------------------------------------------------------------------------
// Required fields in memory: empty required texts are missing, numbers, flags and enumerations
// never; only a record's own required fields are looked at.

TEST(QVProtoEmapRequired, MissingFieldTextsAndSerializeFailures) {
    const RequiredCase cases[] = {
        {"default map id", fresh<QVProtoEmapId>(), "id"},
        {"default new map", fresh<QVProtoEmapAdd>(), "name"},
        {"default map image", fresh<QVProtoEmapImage>(), "id"},
        {"default map entry", fresh<QVProtoEmapInfo>(), "mapId"},
        {"default text", fresh<QVProtoEmapElementsTextParam>(), "text,textFillColor"},
        {"text without fill colour",
         built<QVProtoEmapElementsTextParam>([](QVProtoEmapElementsTextParam& m) { m.text = "t"; }), "textFillColor"},
        {"default element", fresh<QVProtoEmapElements>(), "elementsId"},
        {"default presets", fresh<QVProtoEmapPresets>(), "mapId"},
        {"default detail", fresh<QVProtoEmapDetail>(), "mapId"},
        {"default update", fresh<QVProtoEmapDetailUpdate>(), "mapId"},
        {"default edit lock", fresh<QVProtoEmapLockEditInfo>(), "mapId"},
        {"default edit mode", fresh<QVProtoEmapEnterOrExitEditInfo>(), "mapId"},
        // Complete records.
        {"default size", fresh<QVProtoEmapSize>(), ""},
        {"default permission", fresh<QVProtoEmapUserPermission>(), ""},
        {"default blink", fresh<QVProtoEmapEventBlink>(), ""},
        {"default camera property", fresh<QVProtoEmapCameraProperty>(), ""},
        {"default placed camera", fresh<QVProtoEmapCamera>(), ""},
        {"default geometry", fresh<QVProtoEmapElementsPosition>(), ""},
        {"drawing with an incomplete text", fresh<QVProtoEmapElementsProperty>(), ""},
        {"default display settings", fresh<QVProtoEmapNormalProperty>(), ""},
        {"default property", fresh<QVProtoEmapProperty>(), ""},
        {"default modification", fresh<QVProtoEmapModifyInfo>(), ""},
        {"new map with screen, no name inside", fresh<QVProtoEmapAddEx>(), ""},
        {"map list with an entry without mapId",
         built<QVProtoEmapInfos>([](QVProtoEmapInfos& m) { m.infos.resize(1); }), ""},
        {"update with screen, no mapId inside", fresh<QVProtoEmapDetailUpdateEx>(), ""},
        {"change notice with no mapId and no user name inside", fresh<QVProtoEmapChangedNotify>(), ""},
        {"edit locks with an element without mapId",
         built<QVProtoEmapLockEditInfos>([](QVProtoEmapLockEditInfos& m) { m.infos.resize(1); }), ""},
        {"edit lock of m with a user without name",
         built<QVProtoEmapLockEditInfo>([](QVProtoEmapLockEditInfo& m) { m.mapId = "m"; }), ""},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Required fields on the wire: every required number must arrive, whatever its kind.

TEST(QVProtoEmapRequired, RequiredFieldsOnTheWire) {
    const ParseOutcomeCase cases[] = {
        {"size without mode", fresh<QVProtoEmapSize>(), "10 05 18 06", false, "", ""},
        {"size with mode only", fresh<QVProtoEmapSize>(), "08 02", true, "08 02 10 00 18 00", ""},
        {"permission without mode", fresh<QVProtoEmapUserPermission>(), "0A 01 75", false, "", ""},
        {"map id with empty id", fresh<QVProtoEmapId>(), "0A 00", false, "", "id"},
        {"map entry with empty mapId", fresh<QVProtoEmapInfo>(), "0A 00 48 01", false, "", "mapId"},
        {"blink without anyEvent", fresh<QVProtoEmapEventBlink>(), "08 01", false, "", ""},
        {"blink with its flags", fresh<QVProtoEmapEventBlink>(), "10 00 08 01", true, "08 01 10 00 22 00", ""},
        {"camera property without field 7", fresh<QVProtoEmapCameraProperty>(), "08 00 10 00 18 00 20 00 28 00 30 00",
         false, "", ""},
        {"camera property with fields 1 to 7", fresh<QVProtoEmapCameraProperty>(),
         "08 00 10 00 18 00 20 00 28 00 30 00 38 00", true, kCameraProperty, ""},
        {"placed camera without camera", fresh<QVProtoEmapCamera>(), lenField("12", kCameraProperty), false, "", ""},
        {"placed camera whose camera lacks channelId", fresh<QVProtoEmapCamera>(), "0A 02 08 01", false, "", ""},
        {"geometry without h", fresh<QVProtoEmapElementsPosition>(), "08 00 10 00 18 00", false, "", ""},
        {"drawing without geometry", fresh<QVProtoEmapElementsProperty>(), "08 00", false, "", ""},
        {"drawing with x, y, w and h", fresh<QVProtoEmapElementsProperty>(), "08 00 12 08 08 00 10 00 18 00 20 00",
         true, kElementsProperty, ""},
        {"text without fill colour", fresh<QVProtoEmapElementsTextParam>(), "0A 01 74 10 00 18 00", false, "", ""},
        {"text with empty texts", fresh<QVProtoEmapElementsTextParam>(), "0A 00 10 00 18 00 22 00", false, "",
         "text,textFillColor"},
        {"display settings without field 5", fresh<QVProtoEmapNormalProperty>(),
         joinHex({"08 00 10 00 18 00 22 06", kSize, "30 00"}), false, "", ""},
        {"property without display settings", fresh<QVProtoEmapProperty>(), "12 04 0A 00 10 00", false, "", ""},
        {"detail without modification", fresh<QVProtoEmapDetail>(), joinHex({"0A 01 6D 1A 14", kProperty}), false,
         "", ""},
        {"detail with fields 1 to 3", fresh<QVProtoEmapDetail>(),
         joinHex({"0A 01 6D 12 00 1A 14", kProperty}), true,
         joinHex({"0A 01 6D 12 10", kModifyInfo, "1A 14", kProperty}), ""},
        {"presets from nothing", fresh<QVProtoEmapPresets>(), "", false, "", ""},
        {"update without mapId", fresh<QVProtoEmapDetailUpdate>(), "12 02 08 01", false, "", ""},
        {"change notice without kind", fresh<QVProtoEmapChangedNotify>(), "2A 01 63", false, "", ""},
        {"edit lock without mapId", fresh<QVProtoEmapLockEditInfo>(), "10 01", false, "", ""},
        {"edit mode without mapId", fresh<QVProtoEmapEnterOrExitEditInfo>(), "10 01 18 00", false, "", ""},
        {"edit mode with empty mapId", fresh<QVProtoEmapEnterOrExitEditInfo>(), "0A 00", false, "", "mapId"},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Fields a record does not read are kept and written back first; failed nested records and
// list elements lose nothing after them.

TEST(QVProtoEmapWire, KeepsUndeclaredFields) {
    expectCases(std::vector<InputCase>{
        {"map ids: numbers 1 and 2", fresh<QVProtoEmapPortalMap>(), "0A 01 61 10 05 1A 01 62", true,
         "0A 01 61 10 05 1A 01 62", {{2, 1}, {1, 2}}},
        {"blink: packed events (1A)", fresh<QVProtoEmapEventBlink>(), "08 00 10 00 1A 02 01 02", true,
         "1A 02 01 02 08 00 10 00 22 00", {{2, 3}}},
        {"camera property: blink as a varint", fresh<QVProtoEmapCameraProperty>(),
         "40 01 08 00 10 00 18 00 20 00 28 00 30 00 38 00", true, joinHex({"40 01", kCameraProperty}), {{1, 8}}},
        {"map entry: number 10", fresh<QVProtoEmapInfo>(), "0A 01 6D 55 01 00 00 00", true,
         joinHex({"55 01 00 00 00", infoHex("0A 01 6D")}), {{5, 10}}},
    });
}

TEST(QVProtoEmapLists, FailedNestedRecordsLoseNothingAfterThem) {
    const KeptElementsCase cases[] = {
        {"map list: an entry without mapId", fresh<QVProtoEmapInfos>(), "0A 02 12 00 0A 03 0A 01 6D", {"12 00"},
         checkRecord<QVProtoEmapInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].mapId, "m");
         })},
        {"edit locks: an element without mapId", fresh<QVProtoEmapLockEditInfos>(), "0A 02 10 01 0A 03 0A 01 6D",
         {"10 01"},
         checkRecord<QVProtoEmapLockEditInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 1u);
             EXPECT_EQ(l.infos[0].mapId, "m");
         })},
        {"update: a camera without camera id, then a preset", fresh<QVProtoEmapDetailUpdate>(),
         "0A 01 6D 32 02 12 00 5A 03 0A 01 70", {"12 00"},
         checkRecord<QVProtoEmapDetailUpdate>([](const auto& m) {
             EXPECT_TRUE(m.cameraUpdate.empty());
             ASSERT_EQ(m.presetUpdate.size(), 1u);
             EXPECT_EQ(m.presetUpdate[0].presetId, "p");
         }), "", 6},
        {"placed camera: the camera after a property without field 7", fresh<QVProtoEmapCamera>(),
         "12 02 08 05 0A 04 08 01 10 02", {},
         checkRecord<QVProtoEmapCamera>([](const auto& m) { EXPECT_EQ(m.cameraId.deviceId, 1u); })},
    };
    expectCases(cases);
}

// A required record that fails fails its holder, yet the fields after it are read.
TEST(QVProtoEmapLists, FailedRequiredRecordLosesNothingAfterIt) {
    QVProtoEmapDetail detail;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes(joinHex({"0A 01 6D 12 00 1A 00 22 1E", kCamera})), detail, false));
    EXPECT_EQ(detail.mapId, "m");
    EXPECT_EQ(detail.cameraIcons.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// JSON: the keys as declared, misspellings included, and the texts of small records.

TEST(QVProtoEmapJson, KeysInDeclarationOrder) {
    QVProtoEmapDetail detail;
    detail.mapId = "m";
    QVProtoEmapDetailUpdate update;
    update.mapId = "m";
    const KeysCase cases[] = {
        {"detail", jsonOf(detail), {"mapId", "modifyInfo", "mapProperty", "cameraIcons", "elementsIcons", "presets"}},
        {"update", jsonOf(update),
         {"mapId", "nameUpdate", "propertyUpdate", "imageUpdate", "thumbnailUpdate", "cameraUpdate", "cameraDelete",
          "elementsUpdate", "elementsImageUpdate", "elementsDelete", "presetUpdate", "presetDelete"}},
        {"camera property: eventblink", jsonOf(QVProtoEmapCameraProperty()),
         {"positionX", "positionY", "opacity", "fieldOfViewEnable", "fieldOfViewRangeAngle", "fieldOfViewDirection",
          "fieldOfViewDistance", "eventblink"}},
        {"geometry: Filp", jsonOf(QVProtoEmapElementsPosition()),
         {"x", "y", "w", "h", "rotation", "horizontalFilp", "verticalFilp", "lockWidthHeight", "polygonPoints", "z"}},
        {"drawing: apperance", jsonOf(QVProtoEmapElementsProperty()),
         {"opacity", "position", "apperance", "textParam", "attributes"}},
        {"change notice", jsonOf(QVProtoEmapChangedNotify()),
         {"notifyType", "mapInfo", "mapDetailUpdate", "userInfo", "clientIp", "sessionId", "opScreenId"}},
        {"modification", jsonOf(QVProtoEmapModifyInfo()),
         {"createUserId", "createUserName", "createTime", "createUserRemoved", "lastModifyUserId",
          "lastModifyUserName", "lastModifyTime", "lastUserRemoved"}},
    };
    expectCases(cases);

    // Every list of an update is an empty array, every single-value update an object.
    const JsonValue json = jsonOf(update);
    for (const char* key : {"cameraUpdate", "cameraDelete", "elementsUpdate", "elementsImageUpdate", "elementsDelete",
                            "presetUpdate", "presetDelete"}) {
        EXPECT_EQ(typeOf(json[key]), JsonValue::arrayValue) << key;
        EXPECT_EQ(json[key].size(), 0u) << key;
    }
    for (const char* key : {"nameUpdate", "propertyUpdate", "imageUpdate", "thumbnailUpdate"})
        EXPECT_EQ(typeOf(json[key]), JsonValue::objectValue) << key;
}

TEST(QVProtoEmapJson, TextsOfRecords) {
    const struct {
        const char* what;
        Factory make;
        std::string text;
    } cases[] = {
        {"unchanged image", fresh<QVProtoEmapImageUpdate>(), R"({"changed":false,"imageData":{"data":"","format":0}})"},
        {"image bytes in Base64", built<QVProtoEmapImageData>([](auto& m) {
             m.data = SharedBuffer(std::string("\x00\xFF\x10", 3));
         }),
         R"({"data":"AP8Q","format":0})"},
        {"no map ids", fresh<QVProtoEmapPortalMap>(), R"({"mapIds":[]})"},
        {"map entry: sortIndex above 32 bits", built<QVProtoEmapInfo>([](auto& m) {
             m.mapId = "m";
             m.sortIndex = (1ull << 40) + 1;
         }),
         R"({"mapId":"m","name":"","imageSha1":"","imageFormat":0,"thumbnailId":"","thumbnailSha1":"",)"
         R"("createUserId":"","userPermission":[],"sortIndex":1099511627777})"},
        {"default property", fresh<QVProtoEmapProperty>(),
         R"({"normalProperty":{"positionX":0,"positionY":0,"opacity":0,"mapSize":{"mode":0,"width":0,"height":0},)"
         R"("cameraNamePosition":0,"cameraIconSize":0},"permission":[]})"},
        {"blink on events 1 and -1", built<QVProtoEmapEventBlink>([](auto& m) { m.events = {1, -1}; }),
         R"({"enable":false,"anyEvent":false,"events":[1,-1],"color":""})"},
        {"modification times of two widths", built<QVProtoEmapModifyInfo>([](auto& m) {
             m.createTime = 1ull << 32;
             m.lastModifyTime = 4294967295u;
         }),
         R"({"createUserId":"","createUserName":"","createTime":4294967296,"createUserRemoved":false,)"
         R"("lastModifyUserId":"","lastModifyUserName":"","lastModifyTime":4294967295,"lastUserRemoved":false})"},
        {"hotkey without haveHotkey", built<QVProtoEmapPresetProperty>([](auto& m) { m.hotkey = 5; }),
         R"({"x":0,"y":0,"scale":0,"hotkey":5,"haveHotkey":false})"},
        {"attribute kind -1", built<QVProtoEmapElementsAttributes>([](auto& m) { m.type = -1; }),
         R"({"enable":false,"type":-1,"param":""})"},
        {"entering the edit mode", built<QVProtoEmapEnterOrExitEditInfo>([](auto& m) {
             m.mapId = "m1";
             m.enter = true;
         }),
         R"({"mapId":"m1","enter":true,"paramModify":false})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(jsonOf(*c.make()).toString(), c.text);
    }
}

TEST(QVProtoEmapJson, ReadsAbsentNumbersListsAndRequiredTexts) {
    const JsonValue property = jsonOf(QVProtoEmapProperty());
    const JsonValue permission = jsonObject({{"userId", text("u")}, {"mode", Value(int32_t(-1))}});
    const JsonReadOutcomeCase cases[] = {
        {"size without mode", fresh<QVProtoEmapSize>(), jsonObject({{"width", Value(uint32_t(3))}}), true, "",
         nullptr},
        {"change notice from {}", fresh<QVProtoEmapChangedNotify>(), jsonObject(), true, "", nullptr},
        {"detail without modifyInfo", fresh<QVProtoEmapDetail>(),
         jsonObject({{"mapId", text("m")}, {"mapProperty", property}}), true, "", nullptr},
        {"detail from {}", fresh<QVProtoEmapDetail>(), jsonObject(), false, "mapId", nullptr},
        {"map id with a screen only", fresh<QVProtoEmapId>(), jsonObject({{"opScreenId", text("s")}}), false, "id",
         nullptr},
        {"text without fill colour", fresh<QVProtoEmapElementsTextParam>(), jsonObject({{"text", text("t")}}), false,
         "textFillColor", nullptr},
        {"property: permission not an array leaves the list",
         built<QVProtoEmapProperty>([](auto& m) { m.permission.resize(1); }),
         jsonObject({{"permission", text("x")}}), true, "",
         checkRecord<QVProtoEmapProperty>([](const auto& m) { EXPECT_EQ(m.permission.size(), 1u); })},
        {"property: an array appends",
         built<QVProtoEmapProperty>([](auto& m) { m.permission.resize(1); }),
         jsonObject({{"permission", jsonArray({permission})}}), true, "",
         checkRecord<QVProtoEmapProperty>([](const auto& m) {
             ASSERT_EQ(m.permission.size(), 2u);
             EXPECT_EQ(m.permission[1].userId, "u");
             EXPECT_EQ(static_cast<int32_t>(m.permission[1].mode), -1);
         })},
        {"camera property: only eventblink is read", fresh<QVProtoEmapCameraProperty>(),
         jsonObject({{"eventBlink", jsonObject({{"enable", Value(true)}})},
                     {"eventblink", jsonObject({{"color", text("red")}})}}),
         true, "",
         checkRecord<QVProtoEmapCameraProperty>([](const auto& m) {
             EXPECT_FALSE(m.eventblink.enable);
             EXPECT_EQ(m.eventblink.color, "red");
         })},
        {"drawing: only apperance is read", fresh<QVProtoEmapElementsProperty>(),
         jsonObject({{"appearance", jsonObject({{"fill", Value(true)}})},
                     {"apperance", jsonObject({{"borderColor", text("b")}})}}),
         true, "",
         checkRecord<QVProtoEmapElementsProperty>([](const auto& m) {
             EXPECT_FALSE(m.apperance.fill);
             EXPECT_EQ(m.apperance.borderColor, "b");
         })},
        {"map entry: sortIndex above 32 bits", fresh<QVProtoEmapInfo>(),
         jsonObject({{"mapId", text("m")}, {"sortIndex", Value(uint64_t((1ull << 40) + 1))}}), true, "",
         checkRecord<QVProtoEmapInfo>([](const auto& m) { EXPECT_EQ(m.sortIndex, (1ull << 40) + 1); })},
    };
    expectCases(cases);
}

TEST(QVProtoEmapJson, RoundTripsThroughJson) {
    expectCases(std::vector<JsonRoundTripCase>{
        jsonRoundTrip<QVProtoEmapDetail>("map detail with every list", [](auto& m) {
            m.mapId = "m";
            m.modifyInfo.createTime = 1ull << 45;
            m.modifyInfo.lastModifyTime = 4294967295u;
            m.mapProperty.normalProperty.cameraIconSize = static_cast<QVProtoEmapCamIconSize>(-1);
            m.mapProperty.normalProperty.mapSize.mode = static_cast<QVProtoEmapSizeMode>(2);
            m.mapProperty.permission.resize(1);
            m.cameraIcons.resize(1);
            m.cameraIcons[0].cameraId = cam(1ull << 50, 7);
            m.cameraIcons[0].property.eventblink.events = {-1, 5};
            m.elementsIcons.resize(1);
            m.elementsIcons[0].elementsId = "e";
            m.elementsIcons[0].property.position.polygonPoints.resize(3);
            m.elementsIcons[0].property.textParam.text = "t";
            m.presets.resize(1);
            m.presets[0].property.hotkey = 9;
        }),
        jsonRoundTrip<QVProtoEmapDetailUpdateEx>("update with image bytes and lists", [](auto& m) {
            m.emapDetail.imageUpdate.changed = true;
            m.emapDetail.imageUpdate.imageData.data = SharedBuffer(std::string("\x00\x01\xFE", 3));
            m.emapDetail.elementsImageUpdate.resize(2);
            m.emapDetail.presetDelete.resize(1);
            m.opScreenId = "s";
        }),
        jsonRoundTrip<QVProtoEmapChangedNotify>("change notice with user and negative kind", [](auto& m) {
            m.notifyType = static_cast<QVProtoEmapChangedNotifyType>(-2);
            m.mapInfo.sortIndex = ~0ull;
            m.mapInfo.userPermission.resize(2);
            m.userInfo.username = "u";
            m.sessionId = "s";
        }),
        jsonRoundTrip<QVProtoEmapAddEx>("new map with a 300-byte thumbnail", [](auto& m) {
            m.addInfo.name = "n";
            m.addInfo.thumbnailData.data = SharedBuffer(std::string(300, '\x7F'));
            m.addInfo.mapSize.width = 4294967295u;
        }),
        jsonRoundTrip<QVProtoEmapPortalMap>("map ids with an empty one", [](auto& m) { m.mapIds = {"a", "", "c"}; }),
    });
}

// ---------------------------------------------------------------------------------------------
// The password of an embedded user and the session id are carried in both forms; the log
// lines of refused records show neither.

TEST(QVProtoEmapSecrets, CarriedButNeverLogged) {
    const std::string password = "pw-9d3f";
    const std::string session = "sess-c0de";
    QVProtoEmapLockEditInfo lock;  // no mapId: refused on its own
    lock.userInfo.username = "u";
    lock.userInfo.password = password;
    lock.sessionId = session;
    QVProtoEmapLockEditInfos locks;
    locks.infos.push_back(lock);

    QVProtoEmapLockEditInfos fromWire;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(locks), fromWire, false));
    ASSERT_EQ(fromWire.infos.size(), 1u);
    EXPECT_EQ(fromWire.infos[0].userInfo.password, password);
    EXPECT_EQ(fromWire.infos[0].sessionId, session);
    QVProtoEmapLockEditInfos fromJson;
    ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(locks), &fromJson, false));
    ASSERT_EQ(fromJson.infos.size(), 1u);
    EXPECT_EQ(fromJson.infos[0].userInfo.password, password);
    EXPECT_EQ(fromJson.infos[0].sessionId, session);

    LogCapture cap;
    EXPECT_EQ(QVPacket::serializeBytesLen(lock), 0u);
    EXPECT_TRUE(QVPacket::serializeAsJson(lock).isNull());
    QVProtoEmapLockEditInfo back;
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes(rawHex(lock)), back, true));
    EXPECT_FALSE(QVPacket::parseFromJson(jsonOf(locks)["infos"][0], &back, true));
    QVProtoEmapChangedNotify notice;
    notice.sessionId = session;
    notice.userInfo.password = password;
    QVProtoEmapChangedNotify noticeBack;  // the notice's bytes without their kind (the first two bytes)
    EXPECT_FALSE(QVPacket::parseFromString(hexBytes(rawHex(notice)).substr(2), noticeBack, true));
    EXPECT_EQ(noticeBack.sessionId, session);
    ASSERT_EQ(cap.lines.size(), 5u);
    expectNoLineShows(cap, {password, session});
}

}  // namespace
