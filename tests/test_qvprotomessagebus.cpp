// Message-bus records: the envelope with its error part always written, empty bytes fields, the
// two-byte tags of 16 and 17, seventeen JSON keys, the handshake and queue roles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotomessagebus.pb.h"
#include "qvprotomessagebus.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

// An envelope on topic "t" with everything else empty or zero.
const std::string kEnvelopeT =
    "08 00 10 00 1A 01 74 22 00 2A 04 08 00 12 00 32 00 3A 00 42 00 4A 00 52 00 58 00 60 00 70 00 7A 00 "
    "82 01 00 88 01 00";

QVProtoMessage envelope(const std::string& topic) {
    QVProtoMessage m;
    m.topic = topic;
    return m;
}

const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoMessage),          QV_TYPE_CHECK(QVProtoMessageErrorInfo),
    QV_TYPE_CHECK(QVProtoSubscribeInfos),   QV_TYPE_CHECK(QVProtoSystemHelloRequest),
    QV_TYPE_CHECK(QVProtoSystemHelloResponse), QV_TYPE_CHECK(QVProtoMulticastGroupNotify),
    QV_TYPE_CHECK(QVProtoQVMQRecvRoleInfo), QV_TYPE_CHECK(QVProtoQVMQRoleInfo),
};

TEST(QVProtoMessageBusTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) { expectEveryTypeChecked(kTypes); }

TEST(QVProtoMessageBusWire, EncodesEveryFieldAndReadsBack) {
    const std::vector<EncodeCase> cases = {
        enc("envelope: empty bytes fields and the error part are still written", envelope("t"), kEnvelopeT),
        enc<QVProtoMessage>(
            "envelope with payload, routing and compression",
            [](QVProtoMessage& m) {
                m = envelope("t");
                m.direction = static_cast<QVProtoMessageDirection>(1);
                m.sn = 300;
                m.body = SharedBuffer(std::string("\x00\x01", 2));
                m.errorinfo.statscode = -1;
                m.errorinfo.errmsg = "e";
                m.via = {"a", "b"};
                m.level = 2;
                m.forwardTo = "f";
                m.compress = true;
            },
            "08 01 10 AC 02 1A 01 74 22 02 00 01 2A 0E 08 " + kMinusOne +
                " 12 01 65 32 00 3A 00 42 00 4A 00 52 00 58 00 60 00 6A 01 61 6A 01 62 70 02 7A 00 82 01 01 66 "
                "88 01 01"),
        enc<QVProtoMessageErrorInfo>("error part", "08 00 12 00"),
        enc<QVProtoSubscribeInfos>(
            "two topics", [](QVProtoSubscribeInfos& s) { s.topics = {"a", ""}; }, "0A 01 61 0A 00"),
        enc<QVProtoSystemHelloRequest>(
            "hello with role type 0", [](QVProtoSystemHelloRequest& h) { h.mymqid = "q"; }, "0A 01 71 10 00 18 00"),
        enc<QVProtoSystemHelloResponse>(
            "hello answer",
            [](QVProtoSystemHelloResponse& h) {
                h.peerroletype = static_cast<VMSProtoQVMQRoleType>(3);
                h.myversion = 7;
            },
            "0A 00 12 00 18 03 20 00 28 00 30 07"),
        enc<QVProtoMulticastGroupNotify>("multicast notice without data", "08 00 12 00"),
        enc<QVProtoQVMQRecvRoleInfo>(
            "queue role", [](QVProtoQVMQRecvRoleInfo& r) { r.qvmqid = "q"; r.qvmqport = 5672; },
            "08 00 12 01 71 18 A8 2C"),
        enc<QVProtoQVMQRoleInfo>(
            "queue role without id and two addresses",
            [](QVProtoQVMQRoleInfo& r) { r.recvaddr = {"a", "b"}; }, "0A 06 08 00 12 00 18 00 12 01 61 12 01 62"),
    };
    expectCases(cases);
}

TEST(QVProtoMessageBusRequired, MissingFieldTexts) {
    QVProtoQVMQRoleInfo role;
    const RequiredCase cases[] = {
        {"envelope without topic: direction and sn are numbers", fresh<QVProtoMessage>(), "topic"},
        {"envelope on t", copyOf(envelope("t")), ""},
        {"error part", fresh<QVProtoMessageErrorInfo>(), ""},
        {"hello without queue id", fresh<QVProtoSystemHelloRequest>(), "mymqid"},
        {"queue role without id", fresh<QVProtoQVMQRecvRoleInfo>(), "qvmqid"},
        {"multicast notice", fresh<QVProtoMulticastGroupNotify>(), ""},
        {"queue role with addresses: its role is not looked into", copyOf(role), ""},
        {"hello answer", fresh<QVProtoSystemHelloResponse>(), ""},
    };
    expectCases(cases);
}

TEST(QVProtoMessageBusRequired, RequiredFieldsOnTheWire) {
    const WireParseCase cases[] = {
        {"envelope", parsesHex<QVProtoMessage>, "08 00 10 00 1A 01 74", true},
        {"envelope without field 1", parsesHex<QVProtoMessage>, "10 00 1A 01 74", false},
        {"envelope without field 2", parsesHex<QVProtoMessage>, "08 00 1A 01 74", false},
        {"envelope without field 3", parsesHex<QVProtoMessage>, "08 00 10 00", false},
        {"envelope with an empty topic", parsesHex<QVProtoMessage>, "08 00 10 00 1A 00", false},
        {"error part without field 1", parsesHex<QVProtoMessageErrorInfo>, "12 01 65", false},
        {"hello without field 3", parsesHex<QVProtoSystemHelloRequest>, "0A 01 71 10 00", false},
        {"hello without field 2", parsesHex<QVProtoSystemHelloRequest>, "0A 01 71 18 00", false},
        {"hello", parsesHex<QVProtoSystemHelloRequest>, "18 00 10 00 0A 01 71", true},
        {"queue role without field 1", parsesHex<QVProtoQVMQRecvRoleInfo>, "12 01 71", false},
        {"queue role without field 2", parsesHex<QVProtoQVMQRecvRoleInfo>, "08 00", false},
        {"multicast notice without field 1", parsesHex<QVProtoMulticastGroupNotify>, "12 01 64", false},
        {"multicast notice", parsesHex<QVProtoMulticastGroupNotify>, "08 05", true},
    };
    expectCases(cases);

    // An envelope whose error part lacks its status still reads: the part is optional.
    QVProtoMessage m;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 00 10 00 1A 01 74 2A 03 12 01 65 32 01 73"), m, false));
    EXPECT_EQ(m.errorinfo.errmsg, "e");
    EXPECT_EQ(m.session, "s");
}

TEST(QVProtoMessageBusJson, EnvelopeHoldsAllSeventeenKeys) {
    QVProtoMessage m = envelope("t");
    const KeysCase cases[] = {
        {"envelope", jsonOf(m),
         {"direction", "sn", "topic", "body", "errorinfo", "session", "authen", "extmsg", "from", "to", "ttl",
          "timeout", "via", "level", "fromAddr", "forwardTo", "compress"}},
        {"error part", jsonOf(m)["errorinfo"], {"statscode", "errmsg"}},
        {"hello answer", jsonOf(QVProtoSystemHelloResponse()),
         {"peermqid", "mymqid", "peerroletype", "myroletype", "peerversion", "myversion"}},
    };
    expectCases(cases);
    const JsonValue json = jsonOf(m);
    for (const char* key : {"body", "authen", "extmsg"}) {
        EXPECT_EQ(typeOf(json[key]), 4) << key;
        EXPECT_EQ(json[key]->toString(), "") << key;
    }
    EXPECT_EQ(typeOf(json["via"]), 5);
    EXPECT_EQ(json["via"].size(), 0u);
    EXPECT_EQ(typeOf(json["compress"]), 7);
    m.body = SharedBuffer(std::string("abc"));
    EXPECT_EQ(jsonOf(m)["body"]->toString(), "YWJj");
}

TEST(QVProtoMessageBusJson, ReadsMissingNumbersAndLists) {
    QVProtoMessage full = envelope("t");
    full.direction = static_cast<QVProtoMessageDirection>(-1);
    full.sn = 4294967295u;
    full.authen = SharedBuffer(std::string("\xFF\x00", 2));
    full.via = {"x"};
    full.compress = true;
    const JsonReadOutcomeCase cases[] = {
        {"envelope without direction and sn", fresh<QVProtoMessage>(), jsonObject({{"topic", text("t")}}), true, "",
         checkRecord<QVProtoMessage>([](const auto& m) {
             EXPECT_EQ(static_cast<int32_t>(m.direction), 0);
             EXPECT_EQ(m.sn, 0u);
         })},
        {"envelope without topic", fresh<QVProtoMessage>(), jsonObject({{"sn", Value(uint32_t(1))}}), false, "topic",
         nullptr},
        {"envelope: via not an array", built<QVProtoMessage>([](QVProtoMessage& m) { m.via = {"a"}; }),
         jsonObject({{"topic", text("t")}, {"via", text("b")}}), true, "",
         checkRecord<QVProtoMessage>([](const auto& m) { EXPECT_EQ(m.via, std::vector<std::string>{"a"}); })},
        {"envelope: via missing", built<QVProtoMessage>([](QVProtoMessage& m) { m.via = {"a"}; }),
         jsonObject({{"topic", text("t")}}), true, "",
         checkRecord<QVProtoMessage>([](const auto& m) { EXPECT_EQ(m.via.size(), 1u); })},
        {"envelope written and read back", fresh<QVProtoMessage>(), jsonOf(full), true, "",
         checkRecord<QVProtoMessage>([full](const auto& m) { EXPECT_EQ(hexOf(m), hexOf(full)); })},
        {"hello without queue id", fresh<QVProtoSystemHelloRequest>(), jsonObject({{"myversion", Value(uint32_t(1))}}),
         false, "mymqid", nullptr},
        {"queue role without id", fresh<QVProtoQVMQRecvRoleInfo>(), jsonObject({{"type", Value(int32_t(0))}}), false,
         "qvmqid", nullptr},
    };
    expectCases(cases);
}

// The session and the authentication bytes of an envelope are carried, never logged.
TEST(QVProtoMessageBusSecrets, SessionAndAuthenticationNeverLogged) {
    QVProtoMessage m;
    m.session = "Bus-Session-1";
    m.authen = SharedBuffer(std::string("Bus-Authen-2"));
    const SecretCase cases[] = {
        secretIn("session of an envelope without topic", m, "Bus-Session-1"),
        secretIn("authentication bytes", m, "Bus-Authen-2"),
    };
    expectSecretsNeverLogged(cases);
}

}  // namespace
