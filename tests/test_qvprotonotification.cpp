// Notification records: the general notification with its opaque bytes, notify and detail forms
// that encode alike, required flags and trigger codes, and the mobile push messages that carry a
// notification or an alarm-centre record whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/SharedBuffer.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotonotification.pb.h"
#include "qvprotonotification.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

const std::string kNotificationDefault = "08 00 10 00 1A 00 22 00 28 00 32 00 38 00 42 00 48 00 50 00";

QVProtoUserInfo user(const std::string& name) {
    QVProtoUserInfo u;
    u.username = name;
    return u;
}

const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoNotificaionInfo),
    QV_TYPE_CHECK(QVProtoEmailNotConfigNotify),
    QV_TYPE_CHECK(QVProtoNotifyEmailNotConfigDetail),
    QV_TYPE_CHECK(QVProtoEmailSendErrorNotify),
    QV_TYPE_CHECK(QVProtoNotifyEmailSendErrDetail),
    QV_TYPE_CHECK(QVProtoStorageNotConfigNotify),
    QV_TYPE_CHECK(QVProtoNotifyStorageNotConfigDetail),
    QV_TYPE_CHECK(QVProtoSmtpNotConfigNotify),
    QV_TYPE_CHECK(QVProtoSystemConfigFinishNotify),
    QV_TYPE_CHECK(QVProtoNotifyDataConflictDetail),
    QV_TYPE_CHECK(QVProtoEventVMSAppPush_Notify),
    QV_TYPE_CHECK(QVProtoEventVMSAppPush_Alarm),
};

TEST(QVProtoNotificationTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) {
    expectEveryTypeChecked(kTypes);
}

TEST(QVProtoNotificationWire, EncodesEveryFieldAndReadsBack) {
    const std::vector<EncodeCase> cases = {
        enc<QVProtoNotificaionInfo>("default notification (20 bytes)", kNotificationDefault),
        enc<QVProtoNotificaionInfo>(
            "notification with detail and image bytes",
            [](QVProtoNotificaionInfo& n) {
                n.time = 1ull << 40;
                n.type = -1;
                n.detail = SharedBuffer(std::string("\x00\x01", 2));
                n.imageData = SharedBuffer(std::string("\xFF", 1));
                n.isTest = true;
            },
            "08 80 80 80 80 80 20 10 " + kMinusOne + " 1A 00 22 00 28 00 32 02 00 01 38 00 42 01 FF 48 01 50 00"),
        enc<QVProtoEmailSendErrorNotify>(
            "send error listing a user without name",
            [](QVProtoEmailSendErrorNotify& e) {
                e.errorcode = 3;
                e.errUserInfos.push_back(user(""));
            },
            "08 03 12 36 0A 00 12 00 1A 00 20 00 2A 00 32 00 38 00 40 00 48 00 52 08 08 00 10 00 18 00 50 00 "
            "58 00 60 00 68 00 72 06 0A 00 12 00 1A 00 80 01 00 A0 01 00 A8 01 00 CA 01 00"),
        enc<QVProtoStorageNotConfigNotify>(
            "servers without storage",
            [](QVProtoStorageNotConfigNotify& n) {
                n.serverIds = {"a", "b"};
                n.notConfig = true;
            },
            "0A 01 61 0A 01 62 10 01"),
        enc<QVProtoNotifyStorageNotConfigDetail>("detail without servers", ""),
        enc<QVProtoSmtpNotConfigNotify>("SMTP not configured: false still written", "08 00"),
        enc<QVProtoSystemConfigFinishNotify>(
            "configuration finished with a trigger code",
            [](QVProtoSystemConfigFinishNotify& n) { n.type = static_cast<QVProtoEventTrigger>(100); }, "08 64"),
        enc<QVProtoNotifyDataConflictDetail>(
            "data conflict", [](QVProtoNotifyDataConflictDetail& d) { d.names = {"x"}; }, "08 00 12 01 78"),
        enc<QVProtoEventVMSAppPush_Notify>(
            "push of a notification to every user",
            [](QVProtoEventVMSAppPush_Notify& p) {
                p.allUser = true;
                p.userIds = {"1"};
            },
            "0A 14 " + kNotificationDefault + " 12 00 1A 00 20 01 2A 01 31"),
    };
    expectCases(cases);
}

// The notify and detail forms of the missing e-mail notice write the same bytes; only the type hash
// tells them apart.
TEST(QVProtoNotificationWire, NotifyAndDetailFormsEncodeAlike) {
    QVProtoEmailNotConfigNotify notify;
    notify.infos = {user("a"), user("")};
    QVProtoNotifyEmailNotConfigDetail detail;
    detail.infos = notify.infos;
    EXPECT_EQ(hexOf(notify), hexOf(detail));
    EXPECT_NE(notify.typeHash(), detail.typeHash());
    QVProtoNotifyEmailNotConfigDetail back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(notify), back, false));
    ASSERT_EQ(back.infos.size(), 2u);
    EXPECT_EQ(back.infos[0].username, "a");
}

// The alarm travels whole through its own handler; an alarm without its id does not stop the push.
TEST(QVProtoNotificationWire, AlarmIsEmbeddedWhole) {
    QVProtoEventVMSAppPush_Alarm push;
    push.alarm.status = 2;
    push.alarm.sortTime = 9;
    push.title = "t";
    EXPECT_EQ(missingFieldsOf(push), "");
    const std::string alarm = encode(push.alarm);
    const std::string bytes = QVPacket::serializeAsString(push);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(toHex(bytes), toHex(std::string("\x0A", 1) + static_cast<char>(alarm.size()) + alarm) + " " +
                                normHex("12 01 74 1A 00 22 00"));
    QVProtoEventVMSAppPush_Alarm back;
    ASSERT_TRUE(QVPacket::parseFromString(bytes, back, false));
    EXPECT_EQ(back.alarm.sortTime, 9u);
    EXPECT_EQ(back.title, "t");
}

TEST(QVProtoNotificationRequired, RequiredFlagsAndCodes) {
    const RequiredCase cases[] = {
        {"SMTP notice: a flag", fresh<QVProtoSmtpNotConfigNotify>(), ""},
        {"configuration finished: a trigger code", fresh<QVProtoSystemConfigFinishNotify>(), ""},
        {"push of a notification: a flag", fresh<QVProtoEventVMSAppPush_Notify>(), ""},
        {"push of an alarm without id", fresh<QVProtoEventVMSAppPush_Alarm>(), ""},
        {"e-mail notice listing a user without name",
         built<QVProtoEmailNotConfigNotify>([](QVProtoEmailNotConfigNotify& n) { n.infos.resize(1); }), ""},
    };
    expectCases(cases);
    const WireParseCase wire[] = {
        {"SMTP notice without field 1", parsesHex<QVProtoSmtpNotConfigNotify>, "", false},
        {"configuration finished without field 1", parsesHex<QVProtoSystemConfigFinishNotify>, "", false},
        {"configuration finished with an unnamed code", parsesHex<QVProtoSystemConfigFinishNotify>,
         "08 " + kMinusOne, true},
        {"push without field 4, all else present", parsesHex<QVProtoEventVMSAppPush_Notify>,
         "0A 14 " + kNotificationDefault + " 12 00 1A 00 2A 01 31", false},
        {"push with field 4 only", parsesHex<QVProtoEventVMSAppPush_Notify>, "20 00", true},
    };
    expectCases(wire);
}

TEST(QVProtoNotificationJson, KeysAndReads) {
    QVProtoEventVMSAppPush_Alarm alarm;
    alarm.alarm.id = "a";
    const KeysCase keys[] = {
        {"notification", jsonOf(QVProtoNotificaionInfo()),
         {"time", "type", "ruleName", "serverid", "require", "detail", "level", "imageData", "isTest", "imageType"}},
        {"push of a notification", jsonOf(QVProtoEventVMSAppPush_Notify()),
         {"notify", "title", "detail", "allUser", "userIds"}},
        {"push of an alarm", jsonOf(alarm), {"alarm", "title", "detail", "source", "userIds"}},
        {"send error", jsonOf(QVProtoEmailSendErrorNotify()), {"errorcode", "errUserInfos"}},
    };
    expectCases(keys);
    EXPECT_EQ(typeOf(jsonOf(alarm)["alarm"]), 6);
    EXPECT_EQ(jsonOf(alarm)["alarm"]["id"]->toString(), "a");

    QVProtoNotificaionInfo n;
    n.detail = SharedBuffer(std::string("abc"));
    n.time = ~0ull;
    EXPECT_EQ(jsonOf(n)["detail"]->toString(), "YWJj");
    EXPECT_EQ(jsonOf(n)["time"]->toUint64(), ~0ull);

    QVProtoEventVMSAppPush_Notify push;
    push.notify = n;
    push.allUser = true;
    push.userIds = {"1", "2"};
    const JsonReadOutcomeCase reads[] = {
        {"send error: user list missing",
         built<QVProtoEmailSendErrorNotify>([](QVProtoEmailSendErrorNotify& e) { e.errUserInfos.resize(1); }),
         jsonObject({{"errorcode", Value(int32_t(4))}}), true, "",
         checkRecord<QVProtoEmailSendErrorNotify>([](const auto& e) {
             EXPECT_EQ(e.errorcode, 4);
             EXPECT_EQ(e.errUserInfos.size(), 1u);
         })},
        {"send error: user list not an array", fresh<QVProtoEmailSendErrorNotify>(),
         jsonObject({{"errUserInfos", jsonObject()}}), true, "",
         checkRecord<QVProtoEmailSendErrorNotify>([](const auto& e) { EXPECT_TRUE(e.errUserInfos.empty()); })},
        {"push without allUser", fresh<QVProtoEventVMSAppPush_Notify>(), jsonObject({{"title", text("t")}}), true, "",
         checkRecord<QVProtoEventVMSAppPush_Notify>([](const auto& p) { EXPECT_FALSE(p.allUser); })},
        {"push written and read back", fresh<QVProtoEventVMSAppPush_Notify>(), jsonOf(push), true, "",
         checkRecord<QVProtoEventVMSAppPush_Notify>([push](const auto& p) { EXPECT_EQ(hexOf(p), hexOf(push)); })},
    };
    expectCases(reads);
}

}  // namespace
