// System settings records: the general settings with their sixth group under field 10, the SMTP
// account whose only required field is a number, and the SMTP password kept out of logs.

#include <gtest/gtest.h>

#include <string>

#include "Base/JsonValue.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotosettings.pb.h"
#include "qvprotosettings.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

// Five varint fields numbered 1 to 5, all zero: two bytes each, ten in all, which is the length 0A
// that kGeneralDefault writes in front of them. It has to stay above kGeneralDefault, which copies
// it during initialisation, because namespace-scope strings of one file are built from top to
// bottom.
const std::string kSafeDefault = "08 00 10 00 18 00 20 00 28 00";
// Nested groups carry hand-written lengths, so a field added to a group changes the length before
// it as well. The last tag, 52, is 10 * 8 + 2: field 10, length-delimited. The final 00 is
// collect.enable, and the field 6 test cuts exactly that byte off, so it must stay last.
const std::string kGeneralDefault = "0A 04 0A 00 10 00 12 0A " + kSafeDefault +
                                    " 1A 0A 08 00 10 00 18 00 20 00 28 00 22 06 08 00 10 00 18 00 2A 02 0A 00 "
                                    "52 02 08 00";

// A record type is examined by the type test only if it has an entry here, so a new settings
// record needs its own line.
const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoSmtpInfo),         QV_TYPE_CHECK(QVProtoSystemGenaralSetting),
    QV_TYPE_CHECK(QVProtoSystemGenaralSafe), QV_TYPE_CHECK(QVProtoSystemAudoBackup),
    QV_TYPE_CHECK(QVProtoSystemP2PInfo),    QV_TYPE_CHECK(QVProtoSystemHttpInfo),
    QV_TYPE_CHECK(QVProtoSystemDataColletInfo), QV_TYPE_CHECK(QVProtoSystemGeneralInfo),
    QV_TYPE_CHECK(QVProtoSystemP2PServerInfo),
};

TEST(QVProtoSettingsTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) { expectEveryTypeChecked(kTypes); }

TEST(QVProtoSettingsWire, EncodesEveryFieldAndReadsBack) {
    const std::vector<EncodeCase> cases = {
        enc<QVProtoSystemGenaralSafe>("security options, all off (10 bytes)", kSafeDefault),
        enc<QVProtoSystemGeneralInfo>("general settings: data collection under 0x52", kGeneralDefault),
        enc<QVProtoSmtpInfo>(
            "SMTP account",
            [](QVProtoSmtpInfo& s) {
                // The port 465 is 3 * 128 + 81, so its varint is D1 03: the low seven bits with
                // the continuation bit, then 3. The two texts left empty still appear, as 1A 00
                // and 2A 00, and encryType -1 is sign-extended to ten bytes.
                s.serverAddress = "m";
                s.serverPort = 465;
                s.emailPassword = "p";
                s.encryType = -1;
            },
            "0A 01 6D 10 D1 03 1A 00 22 01 70 2A 00 30 " + kMinusOne),
        enc<QVProtoSystemAudoBackup>(
            "automatic backup keeping 5 files", [](QVProtoSystemAudoBackup& b) { b.reserveBackFileNum = 5; },
            "08 00 10 00 18 00 20 00 28 05"),
        enc<QVProtoSystemP2PServerInfo>("P2P state of a server", "0A 00 12 00 18 00 20 00"),
    };
    expectCases(cases);
}

// A data-collection group met under field 6 is not collect: it is kept and collect stays as it was.
TEST(QVProtoSettingsWire, FieldSixIsNotTheDataCollectionGroup) {
    QVProtoSystemGeneralInfo general;
    // Starts as true because the bytes parsed next carry 08 00: if field 6 were taken for collect,
    // the flag would turn false and the check below would notice.
    general.collect.enable = true;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("32 02 08 00"), general, false));
    EXPECT_TRUE(general.collect.enable);
    ASSERT_EQ(general.unknownFields.size(), 1u);
    EXPECT_EQ(general.unknownFields[0].fieldNumber, 6);
    // The unknown group is written first. After it comes the default text with its last byte
    // replaced by 01, the flag set above.
    EXPECT_EQ(hexOf(general), normHex("32 02 08 00 " + kGeneralDefault.substr(0, kGeneralDefault.size() - 2) + "01"));
}

TEST(QVProtoSettingsRequired, OnlyTheSmtpPortIsRequired) {
    // A port of 0 in memory cannot be told from one never set, so nothing is reported missing
    // here. On the wire its absence shows, and the first row of the next table is refused.
    const RequiredCase cases[] = {
        {"SMTP account: the port is a number", fresh<QVProtoSmtpInfo>(), ""},
        {"general settings", fresh<QVProtoSystemGeneralInfo>(), ""},
    };
    expectCases(cases);
    const WireParseCase wire[] = {
        {"SMTP account without field 2", parsesHex<QVProtoSmtpInfo>, "0A 01 6D 22 01 70", false},
        {"SMTP account with its port only", parsesHex<QVProtoSmtpInfo>, "10 19", true},
        {"general settings from nothing", parsesHex<QVProtoSystemGeneralInfo>, "", true},
    };
    expectCases(wire);
}

TEST(QVProtoSettingsJson, KeysAndReads) {
    const KeysCase keys[] = {
        {"SMTP account", jsonOf(QVProtoSmtpInfo()),
         {"serverAddress", "serverPort", "emailAddress", "emailPassword", "username", "encryType"}},
        {"general settings", jsonOf(QVProtoSystemGeneralInfo()),
         {"setting", "safe", "autoBack", "p2pInfo", "httpEventInfo", "collect"}},
        {"security options", jsonOf(QVProtoSystemGenaralSafe()),
         {"exportNeedPwd", "noOpertaionLogoutEnable", "noOperationLogoutTime", "connectDeviceOnlyHttps",
          "acceptSystemOnlyHttps"}},
    };
    expectCases(keys);

    QVProtoSystemGeneralInfo general;
    general.setting.systemName = "n";
    general.safe.noOperationLogoutTime = 600;
    general.p2pInfo.region = -3;
    general.collect.enable = true;
    const JsonReadOutcomeCase reads[] = {
        {"SMTP account without serverPort", fresh<QVProtoSmtpInfo>(), jsonObject({{"username", text("u")}}), true, "",
         checkRecord<QVProtoSmtpInfo>([](const auto& s) {
             // Unlike the wire form, JSON may leave the port out; it then reads as 0 and the read
             // succeeds.
             EXPECT_EQ(s.serverPort, 0u);
             EXPECT_EQ(s.username, "u");
         })},
        {"general settings written and read back", fresh<QVProtoSystemGeneralInfo>(), jsonOf(general), true, "",
         checkRecord<QVProtoSystemGeneralInfo>([general](const auto& g) { EXPECT_EQ(hexOf(g), hexOf(general)); })},
    };
    expectCases(reads);
}

TEST(QVProtoSettingsSecrets, SmtpPasswordNeverLogged) {
    QVProtoSmtpInfo smtp;
    smtp.username = "mailer";
    // A text that does not occur in the user name, so that finding it in a log can only mean the
    // password itself.
    smtp.emailPassword = "Smtp-Secret-1";
    const SecretCase cases[] = {secretIn("SMTP password", smtp, "Smtp-Secret-1")};
    expectSecretsNeverLogged(cases);
}

}  // namespace
