// Server records: service figures and status, the server-local log with field 4 unused, its paged
// query, key/value pairs, notices to users, roles and sessions, the first-login flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoserver.pb.h"
#include "qvprotoserver.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

// time 1, source "a", action 2, errorcode 3, the other texts empty (15 bytes).
const std::string kLogA = "08 01 12 01 61 1A 00 28 02 30 03 3A 00 42 00";

QVProtoLogInfo logA() {
    QVProtoLogInfo l;
    l.time = 1;
    l.source = "a";
    l.action = 2;
    l.errorcode = 3;
    return l;
}

const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoServicePropertyInfo), QV_TYPE_CHECK(QVProtoServiceStatusInfo),
    QV_TYPE_CHECK(QVProtoLogInfo),             QV_TYPE_CHECK(QVProtoQueryLogRequest),
    QV_TYPE_CHECK(QVProtoQueryLogResponse),    QV_TYPE_CHECK(QVProtoMiscInfo),
    QV_TYPE_CHECK(QVProtoMiscInfos),           QV_TYPE_CHECK(QVProtoServerNotify),
    QV_TYPE_CHECK(QVProtoSystemFirstLogin),    QV_TYPE_CHECK(QVProtoServerLocalLogUrl),
};

TEST(QVProtoServerTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) { expectEveryTypeChecked(kTypes); }

TEST(QVProtoServerWire, EncodesEveryFieldAndReadsBack) {
    const std::vector<EncodeCase> cases = {
        enc("log entry (15 bytes, no field 4)", logA(), kLogA),
        enc<QVProtoServicePropertyInfo>("service figures", "08 00 10 00 18 00 20 00"),
        enc<QVProtoServiceStatusInfo>(
            "service status",
            [](QVProtoServiceStatusInfo& s) {
                s.ip = "i";
                s.name = "n";
                s.online = true;
            },
            "08 00 12 01 69 18 00 22 01 6E 28 01 32 00"),
        enc<QVProtoQueryLogRequest>("log query", "08 00 10 00 18 00 20 00"),
        enc<QVProtoQueryLogResponse>("page without entries: fields 1 and 2 only", "08 00 10 00"),
        enc<QVProtoQueryLogResponse>(
            "page holding an entry without source",
            [](QVProtoQueryLogResponse& r) {
                r.endoffile = true;
                r.infos.resize(1);
            },
            "08 01 10 00 1A 0E 08 00 12 00 1A 00 28 00 30 00 3A 00 42 00"),
        enc<QVProtoMiscInfos>(
            "pairs holding one without key", [](QVProtoMiscInfos& l) { l.infos.resize(1); }, "0A 04 0A 00 12 00"),
        enc<QVProtoServerNotify>(
            "notice to two users",
            [](QVProtoServerNotify& n) {
                n.topic = "t";
                n.msg = SharedBuffer(std::string("\x00", 1));
                n.touserids = {"1", "2"};
                n.tosessionids = {"s"};
            },
            "0A 01 74 12 01 00 1A 01 31 1A 01 32 2A 01 73"),
        enc<QVProtoSystemFirstLogin>(
            "first login", [](QVProtoSystemFirstLogin& f) { f.firstLogin = true; }, "08 01"),
        enc<QVProtoServerLocalLogUrl>(
            "log URL", [](QVProtoServerLocalLogUrl& u) { u.url = "u"; }, "0A 01 75"),
    };
    expectCases(cases);

    // Field 4 of a log entry is kept and written back before field 1.
    QVProtoLogInfo withFour;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes(kLogA + " 20 09"), withFour, false));
    ASSERT_EQ(withFour.unknownFields.size(), 1u);
    EXPECT_EQ(withFour.unknownFields[0].fieldNumber, 4);
    EXPECT_EQ(hexOf(withFour), normHex("20 09 " + kLogA));
}

TEST(QVProtoServerRequired, MissingFieldTexts) {
    const RequiredCase cases[] = {
        {"service figures: numbers only", fresh<QVProtoServicePropertyInfo>(), ""},
        {"service status without texts", fresh<QVProtoServiceStatusInfo>(), "ip,name"},
        {"service status without name",
         built<QVProtoServiceStatusInfo>([](QVProtoServiceStatusInfo& s) { s.ip = "i"; }), "name"},
        {"service status without address",
         built<QVProtoServiceStatusInfo>([](QVProtoServiceStatusInfo& s) { s.name = "n"; }), "ip"},
        {"log entry without source", fresh<QVProtoLogInfo>(), "source"},
        {"log query", fresh<QVProtoQueryLogRequest>(), ""},
        {"page: its entries are not looked into",
         built<QVProtoQueryLogResponse>([](QVProtoQueryLogResponse& r) { r.infos.resize(1); }), ""},
        {"pair without texts", fresh<QVProtoMiscInfo>(), "key,value"},
        {"pair without value", built<QVProtoMiscInfo>([](QVProtoMiscInfo& m) { m.key = "k"; }), "value"},
        {"pair without key", built<QVProtoMiscInfo>([](QVProtoMiscInfo& m) { m.value = "v"; }), "key"},
        {"pairs", built<QVProtoMiscInfos>([](QVProtoMiscInfos& l) { l.infos.resize(1); }), ""},
        {"notice without topic", fresh<QVProtoServerNotify>(), "topic"},
        {"first-login flag", fresh<QVProtoSystemFirstLogin>(), ""},
        {"log URL without URL", fresh<QVProtoServerLocalLogUrl>(), "url"},
    };
    expectCases(cases);
}

TEST(QVProtoServerRequired, RequiredFieldsOnTheWire) {
    const WireParseCase cases[] = {
        {"log query without the cursor", parsesHex<QVProtoQueryLogRequest>, "08 00 10 00 20 00", true},
        {"log query without the limit", parsesHex<QVProtoQueryLogRequest>, "08 00 10 00 18 00", false},
        {"service status without the error text", parsesHex<QVProtoServiceStatusInfo>,
         "08 00 12 01 69 18 00 22 01 6E 28 00", true},
        {"service status without online", parsesHex<QVProtoServiceStatusInfo>, "08 00 12 01 69 18 00 22 01 6E",
         false},
        {"service figures without bandwidth", parsesHex<QVProtoServicePropertyInfo>, "08 00 10 00 18 00", false},
        {"first-login flag from nothing", parsesHex<QVProtoSystemFirstLogin>, "", false},
        {"first-login flag", parsesHex<QVProtoSystemFirstLogin>, "08 01", true},
        {"page without cursor", parsesHex<QVProtoQueryLogResponse>, "08 01", false},
        {"log entry without action", parsesHex<QVProtoLogInfo>, "08 01 12 01 61 30 03", false},
        {"log entry with an empty source", parsesHex<QVProtoLogInfo>, "08 01 12 00 28 02 30 03", false},
        {"pair with an empty value", parsesHex<QVProtoMiscInfo>, "0A 01 6B 12 00", false},
        {"notice without topic", parsesHex<QVProtoServerNotify>, "1A 01 31", false},
    };
    expectCases(cases);
}

TEST(QVProtoServerJson, KeysListsAndBase64) {
    QVProtoServerNotify notify;
    notify.topic = "t";
    notify.msg = SharedBuffer(std::string("abc"));
    notify.touserids = {"1", "2"};
    QVProtoQueryLogResponse page;
    const KeysCase keys[] = {
        {"log entry", jsonOf(logA()), {"time", "source", "target", "action", "errorcode", "errormsg", "clientip"}},
        {"notice", jsonOf(notify), {"topic", "msg", "touserids", "touserroleids", "tosessionids"}},
        {"page", jsonOf(page), {"endoffile", "cursor", "infos"}},
    };
    expectCases(keys);
    const JsonValue n = jsonOf(notify);
    EXPECT_EQ(n["msg"]->toString(), "YWJj");
    ASSERT_EQ(n["touserids"].size(), 2u);
    EXPECT_EQ(n["touserids"][0]->toString(), "1");
    EXPECT_EQ(n["touserids"][1]->toString(), "2");
    EXPECT_EQ(typeOf(jsonOf(page)["infos"]), 5);
    EXPECT_EQ(jsonOf(page)["infos"].size(), 0u);

    QVProtoQueryLogResponse full;
    full.cursor = 4294967295u;
    full.infos = {logA(), logA()};
    const JsonReadOutcomeCase reads[] = {
        {"page written and read back", fresh<QVProtoQueryLogResponse>(), jsonOf(full), true, "",
         checkRecord<QVProtoQueryLogResponse>([full](const auto& r) { EXPECT_EQ(hexOf(r), hexOf(full)); })},
        {"pair without value", fresh<QVProtoMiscInfo>(), jsonObject({{"key", text("k")}}), false, "value", nullptr},
        {"first-login flag from {}", fresh<QVProtoSystemFirstLogin>(), jsonObject(), true, "", nullptr},
    };
    expectCases(reads);
}

}  // namespace
