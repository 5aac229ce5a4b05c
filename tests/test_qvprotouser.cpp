// User records: login and sessions, roles and their resources, accounts, account events and
// password recovery, LDAP imports. Wire bytes with two-byte tags, required fields nested two deep,
// the older login reply read as the newer one and back, JSON keys, and secrets kept out of logs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotouser.pb.h"
#include "qvprotouser.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

const std::string kRoleDefault = "0A 00 10 00 18 00 22 00";
const std::string kForceDefault = "08 00 10 00 18 00 50 00";
const std::string kLdapDetailDefault = "0A 00 12 00 1A 00";
// A user named "u": fields 1 to 14, then the two-byte tags of 16, 20, 21 and 25.
const std::string kUserU = "0A 00 12 01 75 1A 00 20 00 2A 00 32 00 38 00 40 00 48 00 52 08 " + kForceDefault +
                           " 58 00 60 00 68 00 72 06 " + kLdapDetailDefault + " 80 01 00 A0 01 00 A8 01 00 CA 01 00";
// The same user without a name.
const std::string kUserUnnamed = "0A 00 12 00 1A 00 20 00 2A 00 32 00 38 00 40 00 48 00 52 08 " + kForceDefault +
                                 " 58 00 60 00 68 00 72 06 " + kLdapDetailDefault +
                                 " 80 01 00 A0 01 00 A8 01 00 CA 01 00";
const std::string kLockDefault = "42 04 08 00 10 00";

QVProtoUserInfo user(const std::string& name) {
    QVProtoUserInfo u;
    u.username = name;
    return u;
}

QVProtoRoleInfo role(const std::string& id, QVProtoUserRoleType type, uint64_t permission) {
    QVProtoRoleInfo r;
    r.userRoleId = id;
    r.userRoleType = type;
    r.userPermission = permission;
    return r;
}

const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoRoleInfo),
    QV_TYPE_CHECK(QVProtoLoginRequest),
    QV_TYPE_CHECK(QVProtoLoginResponseOld),
    QV_TYPE_CHECK(QVProtoLoginResponse),
    QV_TYPE_CHECK(QVProtoCheckUserSesionRequest),
    QV_TYPE_CHECK(QVProtoCheckUserSesionResponse),
    QV_TYPE_CHECK(QVProtoUserVMSAppId),
    QV_TYPE_CHECK(QVProtoUserVMSAppIds),
    QV_TYPE_CHECK(QVProtoUserRoleInfo),
    QV_TYPE_CHECK(QVProtoUserRoleManagerInfo),
    QV_TYPE_CHECK(QVProtoUserRoleInfos),
    QV_TYPE_CHECK(QVProtoUserDataConflictInfos),
    QV_TYPE_CHECK(QVProtoRoleCameraResourceInfo),
    QV_TYPE_CHECK(QVProtoRoleCameraResource),
    QV_TYPE_CHECK(QVProtoRoleCameraResourceOld),
    QV_TYPE_CHECK(QVProtoRoleCameraResources),
    QV_TYPE_CHECK(QVProtoRoleCameraResourceRequest),
    QV_TYPE_CHECK(QVProtoRoleViewResource),
    QV_TYPE_CHECK(QVProtoRoleIOTResource),
    QV_TYPE_CHECK(QVProtoRoleIOTResources),
    QV_TYPE_CHECK(QVProtoRoleIOTResourceRequest),
    QV_TYPE_CHECK(QVProtoUserInfo),
    QV_TYPE_CHECK(QVProtoUserForceModifyInfo),
    QV_TYPE_CHECK(QVProtoUserLdapSourceDetail),
    QV_TYPE_CHECK(QVProtoUserInfos),
    QV_TYPE_CHECK(QVProtoUserInfosWithReqSession),
    QV_TYPE_CHECK(QVProtoUserDeleteRequest),
    QV_TYPE_CHECK(QVProtoUserOptResult),
    QV_TYPE_CHECK(QVProtoUserLoginInfo),
    QV_TYPE_CHECK(QVProtoLogoutRequest),
    QV_TYPE_CHECK(QVProtoUserResetPassword),
    QV_TYPE_CHECK(QVProtoAuthUserInfo),
    QV_TYPE_CHECK(QVProtoUserChangedNotify),
    QV_TYPE_CHECK(QVProtoUserLoginEventInfo),
    QV_TYPE_CHECK(QVProtoUserExpirationNotifyInfo),
    QV_TYPE_CHECK(QVProtoUserExpirationNotifyInfos),
    QV_TYPE_CHECK(QVProtoUserFindPasswordInfo),
    QV_TYPE_CHECK(QVProtoUserSecretQuestionInfo),
    QV_TYPE_CHECK(QVProtoUserSecretQuestionInfos),
    QV_TYPE_CHECK(QVProtoResetPwdByEmailGetCodeResult),
    QV_TYPE_CHECK(QVProtoResetPwdByEmailInfo),
    QV_TYPE_CHECK(QVProtoUserImportByLdapInfo),
    QV_TYPE_CHECK(QVProtoUserImportByLdapInfos),
    QV_TYPE_CHECK(QVProtoUserImportByLdapResult),
};

TEST(QVProtoUserTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) { expectEveryTypeChecked(kTypes); }

// The role types that rank users are real enumerators.
TEST(QVProtoUserTypes, RoleTypesOneTwoAndFiveAreNamed) {
    EXPECT_EQ(static_cast<int32_t>(QVProtoUserRoleType_Owner), 1);
    EXPECT_EQ(static_cast<int32_t>(QVProtoUserRoleType_Administrator), 2);
    EXPECT_EQ(static_cast<int32_t>(QVProtoUserRoleType_Limited), 5);
    // Any other value travels as it is.
    QVProtoRoleInfo r = role("r", static_cast<QVProtoUserRoleType>(-3), 0);
    QVProtoRoleInfo back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(r), back, false));
    EXPECT_EQ(static_cast<int32_t>(back.userRoleType), -3);
}

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory.

TEST(QVProtoUserWire, EncodesEveryFieldAndReadsBack) {
    const std::vector<EncodeCase> cases = {
        // Login and sessions.
        enc<QVProtoRoleInfo>("default role", kRoleDefault),
        enc("owner role with bits 31 and 32", role("1", QVProtoUserRoleType_Owner, 0x180000000ull),
            "0A 01 31 10 01 18 80 80 80 80 18 22 00"),
        enc<QVProtoLoginRequest>(
            "login request: 12, then 15 and the two-byte tag of 20",
            [](QVProtoLoginRequest& r) {
                r.username = "u";
                r.password = "p";
                r.qvmqRoleType = 3;
                r.vmsAppPushType = -1;
            },
            "0A 01 75 12 01 70 1A 00 20 00 28 00 32 00 3A 00 40 00 4A 00 50 00 58 00 62 00 78 03 A0 01 " +
                kMinusOne),
        enc<QVProtoLoginResponseOld>("default older reply",
                                     "0A 00 10 00 18 00 2A 00 30 00 3A 00 " + kLockDefault + " 48 00"),
        enc<QVProtoLoginResponse>("default reply: fields 3 to 6 unused", "0A 00 10 00 3A 00 " + kLockDefault + " 48 00"),
        enc<QVProtoLoginResponse>(
            "reply with two roles under A2 01",
            [](QVProtoLoginResponse& r) {
                r.timeout = 30;
                r.lockResponse.leaveLockCount = 2;
                r.userRoleInfos = {QVProtoRoleInfo(), role("2", QVProtoUserRoleType_Administrator, 1)};
            },
            "0A 00 10 1E 3A 00 42 04 08 02 10 00 48 00 A2 01 08 " + kRoleDefault +
                " A2 01 09 0A 01 32 10 02 18 01 22 00"),
        enc<QVProtoCheckUserSesionRequest>(
            "session check", [](QVProtoCheckUserSesionRequest& r) { r.session = "s"; }, "0A 01 73 10 00"),
        enc<QVProtoCheckUserSesionResponse>(
            "session owner with two role ids",
            [](QVProtoCheckUserSesionResponse& r) {
                r.username = "u";
                r.userRoleIds = {"a", ""};
            },
            "0A 01 75 12 01 61 12 00 1A 00 22 00"),
        enc<QVProtoUserVMSAppIds>(
            "push registrations", [](QVProtoUserVMSAppIds& l) { l.ids.resize(1); }, "0A 08 0A 00 12 00 1A 00 20 00"),

        // Roles: 10 and 11 after 8, the manager entries under 0x62, createByUserId under A2 01.
        enc<QVProtoUserRoleInfo>("default role record",
                                 "0A 00 12 00 18 00 20 00 2A 00 30 00 38 00 40 00 50 00 58 00 A2 01 00"),
        enc<QVProtoUserRoleInfo>(
            "role record with two manager entries",
            [](QVProtoUserRoleInfo& r) {
                r.managerUserInRoleIds.resize(2);
                r.managerUserInRoleIds[1].enable = true;
                r.createByUserId = "c";
            },
            "0A 00 12 00 18 00 20 00 2A 00 30 00 38 00 40 00 50 00 58 00 62 06 0A 00 10 00 18 00 "
            "62 06 0A 00 10 00 18 01 A2 01 01 63"),
        enc<QVProtoUserDataConflictInfos>(
            "conflicting names", [](QVProtoUserDataConflictInfos& c) { c.names = {"a", "b"}; }, "0A 01 61 0A 01 62"),

        // Role resources.
        enc<QVProtoRoleCameraResourceInfo>("default camera of a role", "0A 04 08 00 10 00 10 00"),
        enc<QVProtoRoleCameraResource>(
            "cameras of a role",
            [](QVProtoRoleCameraResource& r) {
                r.userRoleId = "r";
                r.infos.resize(1);
                r.infos[0].cameraId = cam(7, 1);
            },
            "0A 01 72 12 08 0A 04 08 07 10 01 10 00 18 00"),
        enc<QVProtoRoleCameraResourceOld>(
            "older cameras of a role",
            [](QVProtoRoleCameraResourceOld& r) {
                r.userRolesId = "r";
                r.cameraIds = {cam(7, 1)};
            },
            "0A 01 72 12 04 08 07 10 01 18 00"),
        enc<QVProtoRoleViewResource>("views of a role without a role id", "0A 00 18 00"),
        enc<QVProtoRoleIOTResource>(
            "sensors of a role",
            [](QVProtoRoleIOTResource& r) {
                r.userRoleId = "r";
                r.sensorids.resize(1);
                r.sensorids[0].gatewayId = "g";
                r.sensorids[0].euiId = "e";
            },
            "0A 01 72 12 06 0A 01 67 12 01 65 18 00"),
        enc<QVProtoRoleCameraResources>(
            "camera resource list with an element without role id",
            [](QVProtoRoleCameraResources& l) { l.infos.resize(1); }, "0A 04 0A 00 18 00"),
        enc<QVProtoRoleIOTResources>(
            "IoT resource list with an element without role id", [](QVProtoRoleIOTResources& l) { l.infos.resize(1); },
            "0A 04 0A 00 18 00"),
        enc<QVProtoRoleCameraResourceRequest>(
            "camera resource request", [](QVProtoRoleCameraResourceRequest& r) { r.userRoleIds = {"a"}; },
            "0A 01 61"),
        enc<QVProtoRoleIOTResourceRequest>(
            "IoT resource request, the same form", [](QVProtoRoleIOTResourceRequest& r) { r.userRoleIds = {"a"}; },
            "0A 01 61"),

        // Accounts: nextModifyTime under 0x50, the two-byte tags of 16 to 25.
        enc<QVProtoUserForceModifyInfo>("default forced change settings", kForceDefault),
        enc("user u", user("u"), kUserU),
        enc<QVProtoUserInfo>(
            "user with a negative expiry and one role under C2 01",
            [](QVProtoUserInfo& u) {
                u.username = "u";
                u.expired = -1;
                u.userStatus = 2;
                u.sortIndex = 3;
                u.updatetime = 4;
                u.userRoleInfos.push_back(QVProtoRoleInfo());
                u.createByUserId = "c";
            },
            "0A 00 12 01 75 1A 00 20 00 2A 00 32 00 38 00 40 " + kMinusOne + " 48 00 52 08 " + kForceDefault +
                " 58 00 60 00 68 00 72 06 " + kLdapDetailDefault + " 80 01 02 A0 01 03 A8 01 04 C2 01 08 " +
                kRoleDefault + " CA 01 01 63"),
        enc<QVProtoUserDeleteRequest>(
            "delete request listing a user without a name",
            [](QVProtoUserDeleteRequest& r) {
                r.infos.push_back(user(""));
                r.saveHistoryData = true;
            },
            "0A 36 " + kUserUnnamed + " 10 01"),
        enc<QVProtoUserInfosWithReqSession>("user list with the asking session",
                                            [](QVProtoUserInfosWithReqSession& l) { l.sourceSession = "s"; },
                                            "12 01 73"),
        enc<QVProtoUserLoginInfo>(
            "login session of u",
            [](QVProtoUserLoginInfo& l) {
                l.userinfo = user("u");
                l.loginTime = 1;
            },
            "0A 37 " + kUserU + " 12 00 18 01 22 00 28 00 30 00"),
        enc<QVProtoLogoutRequest>(
            "logout", [](QVProtoLogoutRequest& r) { r.session = "s"; }, "0A 01 73 10 00"),

        // Account events and password recovery.
        enc<QVProtoAuthUserInfo>(
            "authenticated user with the full 64-bit mask",
            [](QVProtoAuthUserInfo& a) {
                a.loginInfo.userinfo = user("u");
                a.permission = ~0ull;
            },
            "0A 43 0A 37 " + kUserU + " 12 00 18 00 22 00 28 00 30 00 10 " + kMinusOne),
        enc<QVProtoUserChangedNotify>(
            "user changed",
            [](QVProtoUserChangedNotify& n) {
                n.userinfo = user("u");
                n.type = static_cast<QVProtoUserChangedType>(2);
            },
            "0A 37 " + kUserU + " 10 02 1A 00"),
        enc<QVProtoUserLoginEventInfo>(
            "failed login event", [](QVProtoUserLoginEventInfo& e) { e.errcode = -1; },
            "08 00 12 42 0A 36 " + kUserUnnamed + " 12 00 18 00 22 00 28 00 30 00 18 " + kMinusOne +
                " 20 00 2A 00"),
        enc<QVProtoUserExpirationNotifyInfos>(
            "expiry notices listing a user without a name",
            [](QVProtoUserExpirationNotifyInfos& l) {
                l.infos.resize(1);
                l.infos[0].duration = -1;
            },
            "0A 45 0A 36 " + kUserUnnamed + " 10 " + kMinusOne + " 18 00"),
        enc<QVProtoUserFindPasswordInfo>(
            "find-password reply with its lock state",
            [](QVProtoUserFindPasswordInfo& f) {
                f.userInfo = user("u");
                f.lockInfo.leaveLockCount = 3;
                f.lockInfo.leaveLockTime = 60;
            },
            "0A 37 " + kUserU + " 12 04 08 03 10 3C"),
        enc<QVProtoUserSecretQuestionInfos>(
            "secret questions listing one without an answer",
            [](QVProtoUserSecretQuestionInfos& l) {
                l.infos.resize(1);
                l.infos[0].question = "q";
            },
            "0A 00 12 07 08 00 12 01 71 1A 00 1A 00 20 00"),
        enc<QVProtoResetPwdByEmailGetCodeResult>("default reset-code reply", "0A 00 10 00 1A 00"),

        // LDAP imports: three roles under 0x1A between enable (0x10) and expired (0x20).
        enc<QVProtoUserImportByLdapInfo>(
            "import entry with three roles",
            [](QVProtoUserImportByLdapInfo& i) { i.roleDetails.resize(3); },
            "0A 0E 0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00 10 00 1A 08 " + kRoleDefault + " 1A 08 " + kRoleDefault +
                " 1A 08 " + kRoleDefault + " 20 00 28 00"),
        enc<QVProtoUserImportByLdapResult>("import result without entries", ""),
    };
    expectCases(cases);
}

// ---------------------------------------------------------------------------------------------
// Required fields in memory: the missing-field text, nested ones through "->".

TEST(QVProtoUserRequired, MissingFieldTexts) {
    const RequiredCase cases[] = {
        {"login request without credentials", fresh<QVProtoLoginRequest>(), "username,password"},
        {"login request without password",
         built<QVProtoLoginRequest>([](QVProtoLoginRequest& r) { r.username = "u"; }), "password"},
        {"login request without user name",
         built<QVProtoLoginRequest>([](QVProtoLoginRequest& r) { r.password = "p"; }), "username"},
        {"replies: timeout is a number", fresh<QVProtoLoginResponse>(), ""},
        {"older reply", fresh<QVProtoLoginResponseOld>(), ""},
        {"session check without session", fresh<QVProtoCheckUserSesionRequest>(), "session"},
        {"session owner without name", fresh<QVProtoCheckUserSesionResponse>(), "username"},
        {"camera resource without role", fresh<QVProtoRoleCameraResource>(), "userRoleId"},
        {"older camera resource without role", fresh<QVProtoRoleCameraResourceOld>(), "userRolesId"},
        {"IoT resource without role", fresh<QVProtoRoleIOTResource>(), "userRoleId"},
        {"view resource: role id optional", fresh<QVProtoRoleViewResource>(), ""},
        {"camera resource list: elements not checked",
         built<QVProtoRoleCameraResources>([](QVProtoRoleCameraResources& l) { l.infos.resize(2); }), ""},
        {"user without name", fresh<QVProtoUserInfo>(), "username"},
        {"login session of a user without name", fresh<QVProtoUserLoginInfo>(), "userinfo->username"},
        {"logout without session", fresh<QVProtoLogoutRequest>(), "session"},
        {"delete request: users not checked",
         built<QVProtoUserDeleteRequest>([](QVProtoUserDeleteRequest& r) { r.infos.resize(1); }), ""},
        {"password change without user", fresh<QVProtoUserResetPassword>(), "username"},
        {"authenticated user: two levels down", fresh<QVProtoAuthUserInfo>(), "loginInfo->userinfo->username"},
        {"authenticated user u",
         built<QVProtoAuthUserInfo>([](QVProtoAuthUserInfo& a) { a.loginInfo.userinfo = user("u"); }), ""},
        {"user changed: type never listed", fresh<QVProtoUserChangedNotify>(), "userinfo->username"},
        {"login event: never incomplete", fresh<QVProtoUserLoginEventInfo>(), ""},
        {"expiry notice", fresh<QVProtoUserExpirationNotifyInfo>(), "userinfo->username"},
        {"find-password reply: user optional", fresh<QVProtoUserFindPasswordInfo>(), ""},
        {"secret question without texts", fresh<QVProtoUserSecretQuestionInfo>(), "question,answer"},
        {"secret question without answer",
         built<QVProtoUserSecretQuestionInfo>([](QVProtoUserSecretQuestionInfo& q) { q.question = "q"; }), "answer"},
        {"secret questions: elements not checked",
         built<QVProtoUserSecretQuestionInfos>([](QVProtoUserSecretQuestionInfos& l) { l.infos.resize(1); }), ""},
        {"import entry", fresh<QVProtoUserImportByLdapInfo>(), ""},
    };
    expectCases(cases);
}

// Required fields on the wire: each must arrive; a required text that arrives empty passes the loop
// and fails the check after it.
TEST(QVProtoUserRequired, RequiredFieldsOnTheWire) {
    const WireParseCase cases[] = {
        {"login request complete", parsesHex<QVProtoLoginRequest>, "0A 01 75 12 01 70", true},
        {"login request without field 1", parsesHex<QVProtoLoginRequest>, "12 01 70", false},
        {"login request without field 2", parsesHex<QVProtoLoginRequest>, "0A 01 75", false},
        {"login request with an empty password", parsesHex<QVProtoLoginRequest>, "0A 01 75 12 00", false},
        {"reply without field 2", parsesHex<QVProtoLoginResponse>, "0A 01 73 3A 00", false},
        {"older reply without field 2", parsesHex<QVProtoLoginResponseOld>, "0A 01 73", false},
        {"reply with timeout only", parsesHex<QVProtoLoginResponse>, "10 00", true},
        {"session check without mode", parsesHex<QVProtoCheckUserSesionRequest>, "0A 01 73", false},
        {"session check", parsesHex<QVProtoCheckUserSesionRequest>, "10 05 0A 01 73", true},
        {"camera resource without field 1", parsesHex<QVProtoRoleCameraResource>, "18 01", false},
        {"camera resource with an empty role id", parsesHex<QVProtoRoleCameraResource>, "0A 00", false},
        {"IoT resource without field 1", parsesHex<QVProtoRoleIOTResource>, "", false},
        {"user without field 2", parsesHex<QVProtoUserInfo>, "0A 01 31", false},
        {"login session without its user", parsesHex<QVProtoUserLoginInfo>, "12 01 69", false},
        {"login event without field 1", parsesHex<QVProtoUserLoginEventInfo>, "18 01", false},
        {"login event with its kind only", parsesHex<QVProtoUserLoginEventInfo>, "08 01", true},
        {"authenticated user without field 2", parsesHex<QVProtoAuthUserInfo>, "0A 05 0A 03 12 01 75", false},
        {"authenticated user", parsesHex<QVProtoAuthUserInfo>, "0A 05 0A 03 12 01 75 10 01", true},
        {"user changed without field 2", parsesHex<QVProtoUserChangedNotify>, "0A 03 12 01 75", false},
        {"secret question without field 1", parsesHex<QVProtoUserSecretQuestionInfo>, "12 01 71 1A 01 61", false},
        {"secret question", parsesHex<QVProtoUserSecretQuestionInfo>, "08 00 12 01 71 1A 01 61", true},
        {"secret question with an empty answer", parsesHex<QVProtoUserSecretQuestionInfo>, "08 00 12 01 71 1A 00",
         false},
    };
    expectCases(cases);
}

// List elements: their own parse asks only that their required fields arrive, so elements with
// empty required texts are taken in unchanged.
TEST(QVProtoUserLists, ElementsWithEmptyRequiredTextsReadBack) {
    QVProtoUserDeleteRequest request;
    request.infos.push_back(user(""));
    QVProtoUserDeleteRequest back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(request), back, false));
    ASSERT_EQ(back.infos.size(), 1u);
    EXPECT_EQ(back.infos[0].username, "");

    QVProtoUserSecretQuestionInfos questions;
    questions.infos.resize(1);
    questions.infos[0].question = "q";
    QVProtoUserSecretQuestionInfos questionsBack;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(questions), questionsBack, false));
    ASSERT_EQ(questionsBack.infos.size(), 1u);
    EXPECT_EQ(questionsBack.infos[0].answer, "");

    // An element whose user never arrives fails alone; it is kept and the next one is read.
    QVProtoUserExpirationNotifyInfos notices;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 10 01 0A 05 0A 03 12 01 75"), notices, false));
    ASSERT_EQ(notices.infos.size(), 1u);
    EXPECT_EQ(notices.infos[0].userinfo.username, "u");
    ASSERT_EQ(notices.unknownFields.size(), 1u);
    EXPECT_EQ(toHex(notices.unknownFields[0].bytesValue), "10 01");
}

// ---------------------------------------------------------------------------------------------
// Older and newer login replies read each other's bytes; what one does not know is kept and
// written back first.

TEST(QVProtoUserVersions, OlderAndNewerLoginRepliesReadEachOther) {
    const ReencodeCase cases[] = {
        {"older reply read as the newer: 3, 5 and 6 kept",
         reencodeHex<QVProtoLoginResponse>,
         "0A 01 73 10 1E 18 07 2A 01 72 30 02 3A 01 69 " + kLockDefault + " 48 01",
         "18 07 2A 01 72 30 02 0A 01 73 10 1E 3A 01 69 " + kLockDefault + " 48 01"},
        {"newer reply read as the older: each role kept as field 20",
         reencodeHex<QVProtoLoginResponseOld>,
         "0A 00 10 1E 3A 00 " + kLockDefault + " 48 00 A2 01 08 " + kRoleDefault + " A2 01 03 0A 01 32",
         "A2 01 08 " + kRoleDefault + " A2 01 03 0A 01 32 0A 00 10 1E 18 00 2A 00 30 00 3A 00 " + kLockDefault +
             " 48 00"},
    };
    expectCases(cases);

    QVProtoLoginResponse newer;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 01 73 10 1E 18 07 2A 01 72 30 02 3A 01 69 48 01"), newer,
                                          false));
    EXPECT_EQ(newer.session, "s");
    EXPECT_EQ(newer.timeout, 30u);
    EXPECT_EQ(newer.userId, "i");
    EXPECT_TRUE(newer.allowExit);
    ASSERT_EQ(newer.unknownFields.size(), 3u);
    EXPECT_EQ(newer.unknownFields[0].fieldNumber, 3);
    EXPECT_EQ(newer.unknownFields[0].varintValue, 7u);
    EXPECT_EQ(newer.unknownFields[1].fieldNumber, 5);
    EXPECT_EQ(newer.unknownFields[2].fieldNumber, 6);
}

// ---------------------------------------------------------------------------------------------
// JSON.

TEST(QVProtoUserJson, KeysInDeclarationOrder) {
    QVProtoLoginRequest login;
    login.username = "u";
    login.password = "p";
    QVProtoUserInfo u = user("u");
    QVProtoRoleCameraResourceOld olderCameras;
    olderCameras.userRolesId = "r";
    QVProtoRoleCameraResource cameras;
    cameras.userRoleId = "r";
    QVProtoRoleIOTResource sensors;
    sensors.userRoleId = "r";
    const KeysCase cases[] = {
        {"login request", jsonOf(login),
         {"username", "password", "session", "clientSoftType", "clientSoftBits", "clientVersion", "clientOS",
          "loginTimes", "param", "userType", "connectType", "vmsAppPushId", "qvmqRoleType", "vmsAppPushType"}},
        {"login reply", jsonOf(QVProtoLoginResponse()),
         {"session", "timeout", "userId", "lockResponse", "allowExit", "userRoleInfos"}},
        {"role", jsonOf(QVProtoRoleInfo()), {"userRoleId", "userRoleType", "userPermission", "userRoleName"}},
        {"user", jsonOf(u),
         {"userId", "username", "password", "enable", "email", "remarks", "allowExit", "expired", "isExpired",
          "forceInfo", "hasLogined", "hasSecretQuestion", "sourceType", "ldapDetail", "userStatus", "sortIndex",
          "updatetime", "userRoleInfos", "createByUserId"}},
        {"forced change settings", jsonOf(u)["forceInfo"],
         {"userFirstLoginEnable", "passwordExpireEnable", "passwordExpireDay", "nextModifyTime"}},
        {"older camera resource", jsonOf(olderCameras), {"userRolesId", "cameraIds", "opttype"}},
        {"camera resource", jsonOf(cameras), {"userRoleId", "infos", "opttype"}},
        {"IoT resource", jsonOf(sensors), {"userRoleId", "sensorids", "opttype"}},
        {"import result", jsonOf(QVProtoUserImportByLdapResult()), {"successInfos", "faildInfos"}},
        {"find-password reply", jsonOf(QVProtoUserFindPasswordInfo()), {"userInfo", "lockInfo"}},
        {"lock state", jsonOf(QVProtoUserFindPasswordInfo())["lockInfo"], {"leaveLockCount", "leaveLockTime"}},
    };
    expectCases(cases);
    const JsonValue result = jsonOf(QVProtoUserImportByLdapResult());
    EXPECT_EQ(typeOf(result["successInfos"]), 5);
    EXPECT_EQ(result["successInfos"].size(), 0u);
    EXPECT_EQ(typeOf(result["faildInfos"]), 5);

    u.expired = -1;
    u.updatetime = ~0ull;
    const JsonValue numbers = jsonOf(u);
    EXPECT_EQ(numbers["expired"]->toInt64(), -1);
    EXPECT_EQ(numbers["updatetime"]->toUint64(), ~0ull);
}

TEST(QVProtoUserJson, ReadsMissingKeysAndRequiredTexts) {
    const JsonReadOutcomeCase cases[] = {
        {"session check without mode", fresh<QVProtoCheckUserSesionRequest>(),
         jsonObject({{"session", text("s")}}), true, "",
         checkRecord<QVProtoCheckUserSesionRequest>([](const auto& r) { EXPECT_EQ(r.mode, 0u); })},
        {"user without forceInfo and ldapDetail", fresh<QVProtoUserInfo>(),
         jsonObject({{"username", text("u")}, {"expired", Value(int64_t(-5))}}), true, "",
         checkRecord<QVProtoUserInfo>([](const auto& u) {
             EXPECT_EQ(u.expired, -5);
             EXPECT_EQ(u.forceInfo.nextModifyTime, 0u);
             EXPECT_EQ(u.ldapDetail.serverId, "");
         })},
        {"login request without password", fresh<QVProtoLoginRequest>(), jsonObject({{"username", text("u")}}),
         false, "password", nullptr},
        {"authenticated user two levels down", fresh<QVProtoAuthUserInfo>(),
         jsonObject({{"loginInfo", jsonObject({{"userinfo", jsonObject()}})}, {"permission", Value(uint64_t(3))}}),
         false, "loginInfo->userinfo->username", nullptr},
        {"role record: managers not an array", built<QVProtoUserRoleInfo>([](QVProtoUserRoleInfo& r) {
             r.managerUserInRoleIds.resize(1);
         }),
         jsonObject({{"managerUserInRoleIds", text("x")}, {"createByUserId", text("c")}}), true, "",
         checkRecord<QVProtoUserRoleInfo>([](const auto& r) {
             EXPECT_EQ(r.managerUserInRoleIds.size(), 1u);
             EXPECT_EQ(r.createByUserId, "c");
         })},
        {"user list: elements without names are taken", fresh<QVProtoUserInfos>(),
         jsonObject({{"infos", jsonArray({jsonObject(), jsonObject({{"username", text("b")}})})}}), true, "",
         checkRecord<QVProtoUserInfos>([](const auto& l) {
             ASSERT_EQ(l.infos.size(), 2u);
             EXPECT_EQ(l.infos[1].username, "b");
         })},
        {"secret question with question only", fresh<QVProtoUserSecretQuestionInfo>(),
         jsonObject({{"question", text("q")}}), false, "answer", nullptr},
    };
    expectCases(cases);
}

TEST(QVProtoUserJson, RoundTripsThroughJson) {
    QVProtoUserLoginInfo session;
    session.userinfo = user("u");
    session.userinfo.password = "p";
    session.userinfo.expired = -9;
    session.userinfo.forceInfo.nextModifyTime = 1ull << 40;
    session.userinfo.ldapDetail.serverId = "7";
    session.userinfo.userRoleInfos = {role("1", QVProtoUserRoleType_Limited, 1ull << 31)};
    session.mqRoleType = -1;
    QVProtoUserLoginInfo back;
    ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(session), &back, false));
    EXPECT_EQ(hexOf(back), hexOf(session));

    QVProtoUserImportByLdapResult result;
    result.faildInfos.resize(1);
    result.faildInfos[0].ldapUserInfo.uesrDn = "cn=x";
    result.faildInfos[0].roleDetails = {role("2", QVProtoUserRoleType_Administrator, 4)};
    QVProtoUserImportByLdapResult resultBack;
    ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(result), &resultBack, false));
    EXPECT_EQ(hexOf(resultBack), hexOf(result));
}

// ---------------------------------------------------------------------------------------------
// Passwords, answers, codes and sessions are carried; no diagnostic shows them.

TEST(QVProtoUserSecrets, NeverLogged) {
    QVProtoLoginRequest login;
    login.password = "Login-Secret-1";
    login.session = "Session-Secret-2";
    QVProtoUserInfo account;
    account.password = "Account-Secret-3";
    QVProtoAuthUserInfo auth;
    auth.loginInfo.userinfo = account;
    auth.loginInfo.sessionid = "Session-Secret-4";
    QVProtoUserResetPassword change;
    change.oldpassword = "Old-Secret-5";
    change.newpassword = "New-Secret-6";
    QVProtoUserSecretQuestionInfo question;
    question.answer = "Answer-Secret-7";
    QVProtoResetPwdByEmailInfo reset;
    reset.password = "Reset-Secret-8";
    reset.code = "Code-Secret-9";
    QVProtoLoginResponse reply;
    reply.session = "Session-Secret-10";
    const SecretCase cases[] = {
        secretIn("login password", login, "Login-Secret-1"),
        secretIn("login session", login, "Session-Secret-2"),
        secretIn("account password", account, "Account-Secret-3"),
        secretIn("account password two levels down", auth, "Account-Secret-3"),
        secretIn("session id of a login", auth, "Session-Secret-4"),
        secretIn("old password", change, "Old-Secret-5"),
        secretIn("new password", change, "New-Secret-6"),
        secretIn("secret answer", question, "Answer-Secret-7"),
        secretIn("reset password", reset, "Reset-Secret-8"),
        secretIn("reset code", reset, "Code-Secret-9"),
        secretIn("session of a login reply", reply, "Session-Secret-10"),
    };
    expectSecretsNeverLogged(cases);
}

}  // namespace
