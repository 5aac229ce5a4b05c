// LDAP directory records: every field written, nested schedules and servers, lists that read
// back, JSON keys, and the bind password kept out of every log line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/JsonValue.h"
#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoldap.pb.h"
#include "qvprotoldap.pb.h"
#include "recordchecks.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::Value;
namespace Stock = QuorvelStock::Protocol;

namespace {

const std::string kSyncDefault = "08 00 10 00 18 00 20 00";
const std::string kServerDefault = "0A 00 12 00 1A 00 20 00 28 00 32 00 3A 00 42 08 " + kSyncDefault + " 4A 00";
const std::string kUserDefault = "0A 00 12 00 1A 00 22 00 2A 00 32 00 3A 00";

const specialmembers::TypeCheck kTypes[] = {
    QV_TYPE_CHECK(QVProtoLdapSyncInfo),          QV_TYPE_CHECK(QVProtoLdapServerInfo),
    QV_TYPE_CHECK(QVProtoLdapServerListInfo),    QV_TYPE_CHECK(QVProtoLdapServerListInfos),
    QV_TYPE_CHECK(QVProtoLdapSyncInfoRequest),   QV_TYPE_CHECK(QVProtoLdapSyncInfoRequests),
    QV_TYPE_CHECK(QVProtoLdapSyncResult),        QV_TYPE_CHECK(QVProtoLdapServerStatusNotify),
    QV_TYPE_CHECK(QVProtoLdapServerStatusNotifys), QV_TYPE_CHECK(QVProtoLdapUserInfo),
    QV_TYPE_CHECK(QVProtoLdapUserInfos),         QV_TYPE_CHECK(QVProtoLdapServerUserInfos),
    QV_TYPE_CHECK(QVProtoLdapUserByServerInfo),  QV_TYPE_CHECK(QVProtoLdapUserByServerInfos),
};

TEST(QVProtoLdapTypes, RegisteredAndCopiedMovedAndAssignedMemberByMember) { expectEveryTypeChecked(kTypes); }

// ---------------------------------------------------------------------------------------------
// Wire form: every field is written, empty texts and nested schedules included.

TEST(QVProtoLdapWire, EncodesEveryFieldAndReadsBack) {
    const std::vector<EncodeCase> cases = {
        enc<QVProtoLdapSyncInfo>("default schedule (8 bytes)", kSyncDefault),
        enc<QVProtoLdapSyncInfo>(
            "schedule with a negative kind",
            [](QVProtoLdapSyncInfo& s) {
                s.syncType = -1;
                s.syncDayTime = 3600;
                s.syncWeek = 127;
            },
            "08 " + kMinusOne + " 10 90 1C 18 00 20 7F"),
        enc<QVProtoLdapServerInfo>("default server (26 bytes, port 0)", kServerDefault),
        enc<QVProtoLdapServerInfo>(
            "server with port 636 and a bind password",
            [](QVProtoLdapServerInfo& s) {
                s.id = "1";
                s.addr = "d";
                s.port = 636;
                s.encryption = 2;
                s.password = "pw";
            },
            "0A 01 31 12 00 1A 01 64 20 FC 04 28 02 32 00 3A 00 42 08 " + kSyncDefault + " 4A 02 70 77"),
        enc<QVProtoLdapServerListInfo>("default list entry", "0A 1A " + kServerDefault + " 10 00 18 00 20 00"),
        enc<QVProtoLdapServerListInfos>(
            "server list with one default server",
            [](QVProtoLdapServerListInfos& l) { l.infos.emplace_back(); },
            "0A 22 0A 1A " + kServerDefault + " 10 00 18 00 20 00"),
        enc<QVProtoLdapSyncInfoRequest>("default sync request", "0A 00 12 08 " + kSyncDefault),
        enc<QVProtoLdapSyncInfoRequests>("no sync requests: no bytes", ""),
        enc<QVProtoLdapSyncResult>("default sync result", "08 00"),
        enc<QVProtoLdapServerStatusNotify>(
            "server online",
            [](QVProtoLdapServerStatusNotify& n) { n.online = true; },
            "0A 1A " + kServerDefault + " 10 01"),
        enc<QVProtoLdapUserInfo>("default directory user (14 bytes)", kUserDefault),
        enc<QVProtoLdapUserInfo>(
            "directory user with its distinguished name",
            [](QVProtoLdapUserInfo& u) {
                u.userName = "u";
                u.uesrDn = "cn=u";
                u.ldapServerId = "1";
            },
            "0A 00 12 01 75 1A 00 22 00 2A 04 63 6E 3D 75 32 01 31 3A 00"),
        enc<QVProtoLdapServerUserInfos>("no users, no server online", "10 00"),
        enc<QVProtoLdapUserByServerInfo>("server without users: fields 1 and 2 only",
                                         "0A 1A " + kServerDefault + " 10 00"),
        enc<QVProtoLdapUserByServerInfo>(
            "server with two users",
            [](QVProtoLdapUserByServerInfo& s) {
                s.status = 1;
                s.infos.resize(2);
            },
            "0A 1A " + kServerDefault + " 10 01 1A 0E " + kUserDefault + " 1A 0E " + kUserDefault),
        enc<QVProtoLdapUserByServerInfos>(
            "grouped users",
            [](QVProtoLdapUserByServerInfos& l) { l.infos.emplace_back(); },
            "0A 1E 0A 1A " + kServerDefault + " 10 00"),
    };
    expectCases(cases);
}

TEST(QVProtoLdapWire, ReadsWhatAnotherWriterLeftOut) {
    QVProtoLdapServerUserInfos users;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("10 01"), users, false));
    EXPECT_TRUE(users.infos.empty());
    EXPECT_TRUE(users.hasOnlineLdapServer);

    // A list element with a default server reads back as one element whose fields are all empty.
    QVProtoLdapServerListInfos list;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("0A 02 10 03"), list, false));
    ASSERT_EQ(list.infos.size(), 1u);
    EXPECT_EQ(list.infos[0].status, 3);
    EXPECT_EQ(list.infos[0].info.port, 0u);
    EXPECT_EQ(list.infos[0].info.syncInfo.syncType, 0);

    // Nothing is required: an empty input is a complete record of every kind.
    EXPECT_TRUE(parsesHex<QVProtoLdapServerInfo>(""));
    EXPECT_TRUE(parsesHex<QVProtoLdapUserByServerInfo>(""));
    EXPECT_EQ(missingFieldsOf(QVProtoLdapServerListInfos()), "");
}

// ---------------------------------------------------------------------------------------------
// JSON.

TEST(QVProtoLdapJson, KeysAndValues) {
    const KeysCase cases[] = {
        {"server", jsonOf(QVProtoLdapServerInfo()),
         {"id", "name", "addr", "port", "encryption", "adminDn", "searchBase", "syncInfo", "password"}},
        {"schedule", jsonOf(QVProtoLdapServerInfo())["syncInfo"],
         {"syncType", "syncDayTime", "syncWeekTime", "syncWeek"}},
        {"directory user", jsonOf(QVProtoLdapUserInfo()),
         {"uuid", "userName", "displayName", "emailAddr", "uesrDn", "ldapServerId", "ldapServerName"}},
        {"server list entry", jsonOf(QVProtoLdapServerListInfo()), {"info", "status", "importedUserNum", "totalUserNum"}},
        {"users of a server", jsonOf(QVProtoLdapUserByServerInfo()), {"info", "status", "infos"}},
        {"users with online flag", jsonOf(QVProtoLdapServerUserInfos()), {"infos", "hasOnlineLdapServer"}},
    };
    expectCases(cases);

    const JsonValue server = jsonOf(QVProtoLdapServerInfo());
    EXPECT_EQ(server["port"]->toUint32(), 0u);
    EXPECT_EQ(server["encryption"]->toInt(), 0);
    EXPECT_EQ(server["adminDn"]->toString(), "");
    EXPECT_EQ(typeOf(server["syncInfo"]), 6);
    for (const char* key : {"syncType", "syncDayTime", "syncWeekTime", "syncWeek"})
        EXPECT_EQ(server["syncInfo"][key]->toInt(), 0) << key;
    const JsonValue byServer = jsonOf(QVProtoLdapUserByServerInfo());
    EXPECT_EQ(typeOf(byServer["infos"]), 5);
    EXPECT_EQ(byServer["infos"].size(), 0u);
}

TEST(QVProtoLdapJson, ReadsBackAndLeavesNonArraysAlone) {
    QVProtoLdapUserByServerInfo source;
    source.info.name = "corp";
    source.info.port = 389;
    source.info.syncInfo.syncWeek = 5;
    source.status = -2;
    source.infos.resize(1);
    source.infos[0].uesrDn = "cn=a";
    QVProtoLdapUserByServerInfo back;
    ASSERT_TRUE(QVPacket::parseFromJson(jsonOf(source), &back, false));
    EXPECT_EQ(hexOf(back), hexOf(source));

    QVProtoLdapUserInfos users;
    users.infos.resize(2);
    ASSERT_TRUE(QVPacket::parseFromJson(jsonObject({{"infos", text("none")}}), &users, false));
    EXPECT_EQ(users.infos.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The bind password and the administrator's name are carried, never logged.

TEST(QVProtoLdapSecrets, BindCredentialsNeverLogged) {
    QVProtoLdapServerInfo server;
    server.adminDn = "cn=admin";
    server.password = "Bind-Secret-1";
    QVProtoLdapServerStatusNotify notify;
    notify.info = server;
    const SecretCase cases[] = {
        secretIn("bind password", server, "Bind-Secret-1"),
        secretIn("administrator's name", server, "cn=admin"),
        secretIn("bind password of a status notice", notify, "Bind-Secret-1"),
    };
    expectSecretsNeverLogged(cases);
}

}  // namespace
