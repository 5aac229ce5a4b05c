// System database records: the replication log with its nested primary key, required fields two
// and three levels deep, field 5 of the log record kept, backups with their counts, devices and
// files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotosystemdatabase.pb.h"
#include "qvprotosystemdatabase.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

// The log record of table "t" keyed by field "id" with a new value (29 bytes).
const std::string kLogT =
    "0A 01 74 12 0C 0A 04 0A 02 69 64 12 04 08 00 12 00 18 00 20 00 30 00 38 00 42 00 48 00";
const std::string kCountsDefault =
    "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00 78 00 80 01 00";
const std::string kBackupServerDefault = "0A 00 12 00 1A 00";

QVProtoDatabaseLog logOf(const std::string& table, const std::string& key) {
    QVProtoDatabaseLog l;
    l.tableName = table;
    l.primaryKey.name.filedName = key;
    return l;
}

QVProtoBackupDeviceDetail device(const std::string& name, const std::string& addr) {
    QVProtoBackupDeviceDetail d;
    d.deviceName = name;
    d.deviceAddr = addr;
    return d;
}

const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoDatabaseFiledName),
    QV_TYPE_CHECK(QVProtoDatabaseFiledValue),
    QV_TYPE_CHECK(QVProtoDatabaseRows),
    QV_TYPE_CHECK(QVProtoDatabasePrimaryKey),
    QV_TYPE_CHECK(QVProtoDatabaseLog),
    QV_TYPE_CHECK(QVProtoDatabaseTableInfo),
    QV_TYPE_CHECK(QVProtoDatabaseOptInfo),
    QV_TYPE_CHECK(QVProtoQueryDatabaseLogRequest),
    QV_TYPE_CHECK(QVProtoQueryDatabaseLogResponse),
    QV_TYPE_CHECK(QVProtoBackupRowField),
    QV_TYPE_CHECK(QVProtoBackupRow),
    QV_TYPE_CHECK(QVProtoBackupSqlInfo),
    QV_TYPE_CHECK(QVProtoBackupServerInfo),
    QV_TYPE_CHECK(QVProtoBackupDeviceDetail),
    QV_TYPE_CHECK(QVProtoBackupDeviceDetails),
    QV_TYPE_CHECK(QVProtoBackupDetailCount),
    QV_TYPE_CHECK(QVProtoBackupVersion),
    QV_TYPE_CHECK(QVProtoBackupInfo),
    QV_TYPE_CHECK(QVProtoBackupFileData),
    QV_TYPE_CHECK(QVProtoAutoBackUpInfo),
    QV_TYPE_CHECK(QVProtoAutoBackUpInfos),
};

TEST(QVProtoSystemDatabaseTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) {
    expectEveryTypeChecked(kTypes);
}

// ---------------------------------------------------------------------------------------------
// Wire form.

TEST(QVProtoSystemDatabaseWire, EncodesEveryFieldAndReadsBack) {
    const std::vector<EncodeCase> cases = {
        // Replication log.
        enc<QVProtoDatabaseFiledValue>("new value (4 bytes)", "08 00 12 00"),
        enc("log of t keyed by id (29 bytes, no field 5)", logOf("t", "id"), kLogT),
        enc<QVProtoDatabaseLog>(
            "log with every number set",
            [](QVProtoDatabaseLog& l) {
                l = logOf("t", "id");
                l.primaryKey.value.filedType = 3;
                l.primaryKey.value.filedValue = "7";
                l.operationType = static_cast<QVProtoOperationType>(2);
                l.operationId = ~0ull;
                l.affectedrow = 1;
                l.operationTime = 5;
                l.serverFlagId = "f";
                l.isNtpTime = true;
            },
            "0A 01 74 12 0D 0A 04 0A 02 69 64 12 05 08 03 12 01 37 18 02 20 " + kMinusOne +
                " 30 01 38 05 42 01 66 48 01"),
        enc<QVProtoDatabaseRows>(
            "row of two values",
            [](QVProtoDatabaseRows& r) {
                r.fileds.resize(2);
                r.fileds[1].filedValue = "x";
            },
            "0A 04 08 00 12 00 0A 05 08 00 12 01 78"),
        enc<QVProtoDatabaseTableInfo>(
            "table with a field name",
            [](QVProtoDatabaseTableInfo& t) {
                t.tableName = "t";
                t.fileds.resize(1);
                t.fileds[0].filedName = "id";
            },
            "0A 01 74 12 04 0A 02 69 64"),
        enc<QVProtoDatabaseOptInfo>(
            "operation with one row",
            [](QVProtoDatabaseOptInfo& o) {
                o.optLog = logOf("t", "id");
                o.rows.resize(1);
            },
            "0A 1D " + kLogT + " 12 00"),
        enc<QVProtoQueryDatabaseLogRequest>("zero log request (6 bytes)", "08 00 12 00 18 00"),
        enc<QVProtoQueryDatabaseLogRequest>(
            "log request of database version -1 (15 bytes)",
            [](QVProtoQueryDatabaseLogRequest& r) { r.dbVersion = -1; }, "08 00 12 00 18 " + kMinusOne),
        enc<QVProtoQueryDatabaseLogResponse>(
            "answer listing an incomplete table and an incomplete operation",
            [](QVProtoQueryDatabaseLogResponse& r) {
                r.tableInfos.resize(1);
                r.optInfos.resize(1);
                r.serverRunFlag = "r";
            },
            "0A 02 0A 00 12 1C 0A 1A 0A 00 12 0A 0A 02 0A 00 12 04 08 00 12 00 18 00 20 00 30 00 38 00 42 00 48 00 "
            "1A 01 72"),

        // Backups.
        enc<QVProtoBackupDetailCount>("counts, all zero (33 bytes)", kCountsDefault),
        enc<QVProtoBackupInfo>(
            "backup of system s (50 bytes)", [](QVProtoBackupInfo& b) { b.systemId = "s"; },
            "0A 01 73 12 06 0A 00 10 00 18 00 1A 00 20 00 42 21 " + kCountsDefault),
        enc<QVProtoBackupInfo>(
            "backup listing a device without name and a server without id",
            [](QVProtoBackupInfo& b) {
                b.systemId = "s";
                b.serverInfos.resize(1);
                b.deviceDetails.resize(1);
            },
            "0A 01 73 12 06 0A 00 10 00 18 00 1A 00 20 00 32 2B 0A 00 12 00 1A 00 20 00 30 00 38 00 42 00 48 00 "
            "50 00 62 00 A2 01 14 0A 00 12 00 1A 00 20 00 28 00 32 00 38 00 42 00 4A 00 52 00 "
            "3A 1A 08 00 12 00 1A 00 2A 06 " + kBackupServerDefault + " 32 06 " + kBackupServerDefault +
                " 3A 00 40 00 42 21 " + kCountsDefault),
        enc("device d at a (28 bytes)", device("d", "a"),
            "08 00 12 01 64 1A 01 61 2A 06 " + kBackupServerDefault + " 32 06 " + kBackupServerDefault +
                " 3A 00 40 00"),
        enc<QVProtoBackupDeviceDetail>(
            "device with a channel",
            [](QVProtoBackupDeviceDetail& d) {
                d = device("d", "a");
                d.deviceId = 1ull << 40;
                d.channelInfos.resize(1);
                d.channelInfos[0].channelId = 2;
                d.isDelete = true;
            },
            "08 80 80 80 80 80 20 12 01 64 1A 01 61 22 04 08 02 12 00 2A 06 " + kBackupServerDefault + " 32 06 " +
                kBackupServerDefault + " 3A 00 40 01"),
        enc<QVProtoBackupSqlInfo>(
            "table contents with one row of one field",
            [](QVProtoBackupSqlInfo& t) {
                t.tableName = "t";
                t.rows.resize(1);
                t.rows[0].fields.resize(1);
                t.rows[0].fields[0].fieldName = "f";
            },
            "0A 01 74 12 0B 0A 09 0A 01 66 12 04 08 00 12 00"),
        enc<QVProtoAutoBackUpInfo>("new automatic backup file (12 bytes)", "0A 00 12 00 1A 00 22 00 2A 00 32 00"),
        enc<QVProtoBackupFileData>(
            "three bytes of a file, no path (7 bytes)",
            [](QVProtoBackupFileData& f) { f.data = SharedBuffer(std::string("\x00\xFF\x01", 3)); },
            "0A 03 00 FF 01 12 00"),
    };
    expectCases(cases);
}

// A field 5 of a log record is not one of its fields: it is kept and written before field 1.
TEST(QVProtoSystemDatabaseWire, KeepsFieldFiveOfTheLog) {
    QVProtoDatabaseLog l;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(kLogT + " 28 07"), l, false));
    ASSERT_EQ(l.unknownFields.size(), 1u);
    EXPECT_EQ(l.unknownFields[0].fieldNumber, 5);
    EXPECT_EQ(l.unknownFields[0].varintValue, 7u);
    EXPECT_EQ(hexOf(l), normHex("28 07 " + kLogT));
}

// ---------------------------------------------------------------------------------------------
// Required fields.

TEST(QVProtoSystemDatabaseRequired, MissingFieldTexts) {
    const RequiredCase cases[] = {
        {"field name", fresh<QVProtoDatabaseFiledName>(), "filedName"},
        {"field value: its type is a number", fresh<QVProtoDatabaseFiledValue>(), ""},
        {"primary key", fresh<QVProtoDatabasePrimaryKey>(), "name->filedName"},
        {"log without texts", fresh<QVProtoDatabaseLog>(), "tableName,primaryKey->name->filedName"},
        {"log without table", built<QVProtoDatabaseLog>([](QVProtoDatabaseLog& l) { l = logOf("", "id"); }),
         "tableName"},
        {"log without key name", built<QVProtoDatabaseLog>([](QVProtoDatabaseLog& l) { l = logOf("t", ""); }),
         "primaryKey->name->filedName"},
        {"table description", fresh<QVProtoDatabaseTableInfo>(), "tableName"},
        {"operation: three levels down", fresh<QVProtoDatabaseOptInfo>(),
         "optLog->tableName,primaryKey->name->filedName"},
        {"operation without table",
         built<QVProtoDatabaseOptInfo>([](QVProtoDatabaseOptInfo& o) { o.optLog = logOf("", "id"); }),
         "optLog->tableName"},
        {"log request", fresh<QVProtoQueryDatabaseLogRequest>(), ""},
        {"answer without run flag, however full",
         built<QVProtoQueryDatabaseLogResponse>([](QVProtoQueryDatabaseLogResponse& r) {
             r.tableInfos.resize(2);
             r.optInfos.resize(2);
         }),
         "serverRunFlag"},
        {"row field", fresh<QVProtoBackupRowField>(), "fieldName"},
        {"table contents", fresh<QVProtoBackupSqlInfo>(), "tableName"},
        {"backup server alone", fresh<QVProtoBackupServerInfo>(), "serverId"},
        {"device without texts", fresh<QVProtoBackupDeviceDetail>(), "deviceName,deviceAddr"},
        {"device without address",
         built<QVProtoBackupDeviceDetail>([](QVProtoBackupDeviceDetail& d) { d = device("d", ""); }), "deviceAddr"},
        {"device with server records without ids", built<QVProtoBackupDeviceDetail>([](QVProtoBackupDeviceDetail& d) {
             d = device("d", "a");
         }),
         ""},
        {"counts", fresh<QVProtoBackupDetailCount>(), ""},
        {"backup without system", fresh<QVProtoBackupInfo>(), "systemId"},
        {"file without bytes", fresh<QVProtoBackupFileData>(), "data"},
        {"device list", built<QVProtoBackupDeviceDetails>([](QVProtoBackupDeviceDetails& l) { l.infos.resize(1); }),
         ""},
    };
    expectCases(cases);
}

TEST(QVProtoSystemDatabaseRequired, RequiredFieldsOnTheWire) {
    const WireParseCase cases[] = {
        {"field value without field 1", parsesHex<QVProtoDatabaseFiledValue>, "12 01 78", false},
        {"field value", parsesHex<QVProtoDatabaseFiledValue>, "08 00", true},
        {"primary key without its value", parsesHex<QVProtoDatabasePrimaryKey>, "0A 04 0A 02 69 64", false},
        {"primary key with a value lacking its type", parsesHex<QVProtoDatabasePrimaryKey>,
         "0A 04 0A 02 69 64 12 00", false},
        {"log without its operation id", parsesHex<QVProtoDatabaseLog>,
         "0A 01 74 12 0C 0A 04 0A 02 69 64 12 04 08 00 12 00 18 00", false},
        {"log with only what is required", parsesHex<QVProtoDatabaseLog>,
         "0A 01 74 12 0A 0A 04 0A 02 69 64 12 02 08 00 18 00 20 00", true},
        {"log with its key name empty", parsesHex<QVProtoDatabaseLog>,
         "0A 01 74 12 08 0A 00 12 04 08 00 12 00 18 00 20 00", false},
        {"log request without field 1", parsesHex<QVProtoQueryDatabaseLogRequest>, "12 00 18 00", false},
        {"answer without field 3", parsesHex<QVProtoQueryDatabaseLogResponse>, "0A 02 0A 00", false},
        {"answer with an incomplete table", parsesHex<QVProtoQueryDatabaseLogResponse>, "0A 02 0A 00 1A 01 72",
         true},
        {"counts without field 16", parsesHex<QVProtoBackupDetailCount>,
         "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00 78 00", false},
        {"counts", parsesHex<QVProtoBackupDetailCount>, kCountsDefault, true},
        {"backup without counts", parsesHex<QVProtoBackupInfo>, "0A 01 73 20 00", false},
        {"backup without time", parsesHex<QVProtoBackupInfo>, "0A 01 73 42 21 " + kCountsDefault, false},
        {"backup", parsesHex<QVProtoBackupInfo>, "0A 01 73 20 00 42 21 " + kCountsDefault, true},
        {"device without field 3", parsesHex<QVProtoBackupDeviceDetail>, "08 00 12 01 64", false},
        {"file without field 1", parsesHex<QVProtoBackupFileData>, "12 01 70", false},
        {"file with empty bytes", parsesHex<QVProtoBackupFileData>, "0A 00", false},
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// JSON.

TEST(QVProtoSystemDatabaseJson, KeysAndKindsOfValues) {
    QVProtoDatabaseLog log = logOf("t", "id");
    log.operationId = ~0ull;
    log.operationTime = 1ull << 63;
    log.isNtpTime = true;
    log.primaryKey.value.filedType = 4000000000u;
    QVProtoBackupInfo backup;
    backup.systemId = "s";
    backup.time = ~0ull;
    backup.detailCount.IotSensorCount = 1ull << 40;
    QVProtoQueryDatabaseLogResponse answer;
    answer.serverRunFlag = "r";
    const KeysCase cases[] = {
        {"log", jsonOf(log),
         {"tableName", "primaryKey", "operationType", "operationId", "affectedrow", "operationTime", "serverFlagId",
          "isNtpTime"}},
        {"primary key", jsonOf(log)["primaryKey"], {"name", "value"}},
        {"field value", jsonOf(log)["primaryKey"]["value"], {"filedType", "filedValue"}},
        {"answer", jsonOf(answer), {"tableInfos", "optInfos", "serverRunFlag"}},
        {"backup", jsonOf(backup),
         {"systemId", "version", "userName", "time", "sytemSqlInfos", "serverInfos", "deviceDetails", "detailCount"}},
        {"device", jsonOf(device("d", "a")),
         {"deviceId", "deviceName", "deviceAddr", "channelInfos", "configServerInfo", "systemServerInfo",
          "asignServerId", "isDelete"}},
        {"automatic backup file", jsonOf(QVProtoAutoBackUpInfo()), {"id", "name", "size", "path", "version", "sha1"}},
    };
    expectCases(cases);

    const JsonValue l = jsonOf(log);
    EXPECT_EQ(typeOf(l["primaryKey"]), 6);
    EXPECT_EQ(typeOf(l["primaryKey"]["name"]), 6);
    EXPECT_EQ(l["operationId"]->toUint64(), ~0ull);
    EXPECT_EQ(l["operationTime"]->toUint64(), 1ull << 63);
    EXPECT_EQ(typeOf(l["isNtpTime"]), 7);
    EXPECT_EQ(typeOf(l["operationType"]), 1);
    EXPECT_EQ(l["primaryKey"]["value"]["filedType"]->toUint32(), 4000000000u);
    const JsonValue b = jsonOf(backup);
    EXPECT_EQ(b["time"]->toUint64(), ~0ull);
    EXPECT_EQ(b["detailCount"]["IotSensorCount"]->toUint64(), 1ull << 40);
    EXPECT_EQ(typeOf(b["version"]["softwareSystemType"]), 2);
    EXPECT_EQ(typeOf(jsonOf(device("d", "a"))["isDelete"]), 7);
    QVProtoBackupFileData file;
    file.data = SharedBuffer(std::string("abc"));
    EXPECT_EQ(jsonOf(file)["data"]->toString(), "YWJj");
    QVProtoAutoBackUpInfo autoFile;
    autoFile.size = "1024";
    EXPECT_EQ(typeOf(jsonOf(autoFile)["size"]), 4);
}

TEST(QVProtoSystemDatabaseJson, ReadsBackAndChecksRequiredTexts) {
    QVProtoDatabaseOptInfo incomplete;
    incomplete.optLog = logOf("", "");
    JsonValue json;
    ASSERT_TRUE(QVProtoDatabaseOptInfo::Handler::toJsonValue(incomplete, json, 0));
    QVProtoBackupFileData file;
    file.data = SharedBuffer(std::string("\x00\x01", 2));
    const JsonReadOutcomeCase cases[] = {
        {"operation with empty texts", fresh<QVProtoDatabaseOptInfo>(), json, false,
         "optLog->tableName,primaryKey->name->filedName", nullptr},
        {"file bytes through Base64", fresh<QVProtoBackupFileData>(), jsonOf(file), true, "",
         checkRecord<QVProtoBackupFileData>(
             [](const auto& f) { EXPECT_EQ(f.data.toStdString(), std::string("\x00\x01", 2)); })},
        {"file without data", fresh<QVProtoBackupFileData>(), jsonObject({{"path", text("p")}}), false, "data",
         nullptr},
        {"counts from {}", fresh<QVProtoBackupDetailCount>(), jsonObject(), true, "", nullptr},
    };
    expectCases(cases);

    QVProtoBackupInfo backup;
    backup.systemId = "s";
    backup.sytemSqlInfos.resize(1);
    backup.sytemSqlInfos[0].tableName = "t";
    backup.sytemSqlInfos[0].rows.resize(1);
    backup.sytemSqlInfos[0].rows[0].fields.resize(1);
    backup.sytemSqlInfos[0].rows[0].fields[0].fieldValue.filedValue = "v";
    backup.serverInfos.resize(1);
    backup.serverInfos[0].serverId = "x";
    backup.deviceDetails = {device("d", "a")};
    backup.detailCount.userCount = 3;
    QVProtoBackupInfo back;
    ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(backup), &back, false));
    EXPECT_EQ(hexOf(back), hexOf(backup));
}

}  // namespace
