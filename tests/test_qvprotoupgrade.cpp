// Server-local database and upgrade records: opaque database bytes kept byte for byte in both
// forms, and the one required text of an upgrade package.

#include <gtest/gtest.h>

#include <string>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoupgrade.pb.h"
#include "qvprotoupgrade.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
namespace Stock = QuorvelStock::Protocol;

namespace {

const std::string kEveryByte = [] {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}();

const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoServerLocalDbInfo),
    QV_TYPE_CHECK(QVProtoServerLocalDbInfos),
    QV_TYPE_CHECK(QVProtoUpgradePkt),
    QV_TYPE_CHECK(QVProtoUpgradeNotify),
};

TEST(QVProtoUpgradeTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) { expectEveryTypeChecked(kTypes); }

TEST(QVProtoUpgradeWire, EncodesEveryFieldAndReadsBack) {
    const std::vector<EncodeCase> cases = {
        enc<QVProtoServerLocalDbInfo>("default database record (8 bytes)", "0A 00 12 00 1A 00 22 00"),
        enc<QVProtoServerLocalDbInfo>(
            "database bytes with zeros",
            [](QVProtoServerLocalDbInfo& d) {
                d.serverId = "s";
                d.dbData = SharedBuffer(std::string("\x00\x00\xFF", 3));
            },
            "0A 01 73 12 00 1A 00 22 03 00 00 FF"),
        enc<QVProtoServerLocalDbInfos>(
            "list of one", [](QVProtoServerLocalDbInfos& l) { l.infos.resize(1); }, "0A 08 0A 00 12 00 1A 00 22 00"),
        enc<QVProtoUpgradePkt>(
            "upgrade package", [](QVProtoUpgradePkt& p) { p.body = "b"; }, "0A 01 62"),
        enc<QVProtoUpgradeNotify>("upgrade notice with an empty version", "0A 00"),
    };
    expectCases(cases);

    QVProtoServerLocalDbInfo every;
    every.dbData = SharedBuffer(kEveryByte);
    QVProtoServerLocalDbInfo back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(every), back, false));
    EXPECT_EQ(back.dbData.toStdString(), kEveryByte);
}

TEST(QVProtoUpgradeRequired, AnEmptyBodyIsMissing) {
    const RequiredCase cases[] = {
        {"upgrade package without body", fresh<QVProtoUpgradePkt>(), "body"},
        {"upgrade notice without version", fresh<QVProtoUpgradeNotify>(), ""},
        {"database record", fresh<QVProtoServerLocalDbInfo>(), ""},
    };
    expectCases(cases);
    const WireParseCase wire[] = {
        {"package without field 1", parsesHex<QVProtoUpgradePkt>, "", false},
        {"package with an empty body", parsesHex<QVProtoUpgradePkt>, "0A 00", false},
        {"package", parsesHex<QVProtoUpgradePkt>, "0A 01 62", true},
        {"notice from nothing", parsesHex<QVProtoUpgradeNotify>, "", true},
    };
    expectCases(wire);
}

TEST(QVProtoUpgradeJson, DatabaseBytesTravelAsBase64) {
    QVProtoServerLocalDbInfo db;
    db.serverName = "n";
    db.dbData = SharedBuffer(kEveryByte);
    const JsonValue json = jsonOf(db);
    expectKeys(json, {"serverId", "serverName", "serverAddr", "dbData"});
    EXPECT_EQ(typeOf(json["dbData"]), 4);
    EXPECT_EQ(jsonOf(QVProtoServerLocalDbInfo())["dbData"]->toString(), "");
    const JsonReadOutcomeCase cases[] = {
        {"every byte value back from Base64", fresh<QVProtoServerLocalDbInfo>(), json, true, "",
         checkRecord<QVProtoServerLocalDbInfo>([](const auto& d) { EXPECT_EQ(d.dbData.toStdString(), kEveryByte); })},
        {"package without body", fresh<QVProtoUpgradePkt>(), jsonObject(), false, "body", nullptr},
    };
    expectCases(cases);
}

}  // namespace
