// Server announcements and server links as records and in their compressed byte form.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Base/Compress.h"
#include "messagetest.h"
#include "qvprotocol/qvserverinfo.h"

using Public::Base::Compress;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Quorvel::Protocol::QVPacket;
using Quorvel::Protocol::QVProtoAddr;
using Quorvel::Protocol::QVProtoServerConnectedInfo;
using Quorvel::Protocol::QVProtoServerRecvInfo;
using Quorvel::Protocol::QVProtoVMSSystemNotify_v2;

namespace {

// Builds an announcement with a fixed system name and port, so two results differ just by server
// id and by the optional entry in otherServers. The server id matters: the cases below show that a
// record without one is neither written to a buffer nor accepted from one.
QVProtoVMSSystemNotify_v2 notifyOf(const std::string& serverId, bool withOther) {
    QVProtoVMSSystemNotify_v2 n;
    n.systemInfo.systemName = "S";
    n.serverInfo.serverId = serverId;
    n.serverInfo.mqWorkPort = 7000;
    if (withOther) {
        n.otherServers.emplace_back();
        n.otherServers.back().serverInfo.serverId = "o";
    }
    return n;
}

// Builds the base link record, not the derived one; tests assign it into the base part of a
// QVServerConnectedInfo through a cast.
QVProtoServerConnectedInfo linkOf(const std::string& myId, const std::vector<std::string>& linked) {
    QVProtoServerConnectedInfo l;
    l.myServerId = myId;
    l.connectedServerId = linked;
    l.notifyTimes = 5;
    return l;
}

// Wire forms: an announcement with one other server, another announcement; two link records.
std::string notifyHex() { return hexOf(notifyOf("s", true)); }
std::string otherNotifyHex() { return hexOf(notifyOf("new", false)); }
std::string linkHex() { return hexOf(linkOf("s1", {"a", "b"})); }
std::string otherLinkHex() { return hexOf(linkOf("s2", {"c"})); }

SharedBuffer bytesOf(const std::string& hex) { return SharedBuffer(hexBytes(hex)); }

// Compresses the bytes given as hex. EXPECT_TRUE is used because ASSERT_TRUE works only in
// functions returning void; after a failed encode the test goes on with whatever out holds.
SharedBuffer compressed(const std::string& hex) {
    SharedBuffer out;
    EXPECT_TRUE(Compress::encode(bytesOf(hex), out, Compress::Algorithm_Zlib));
    return out;
}

std::string plainHex(const SharedBuffer& b) { return toHex(b.toStdString()); }

// Fills members outside the announcement too, opttype 3 and one address, so a test can see whether
// an operation on notify keeps or drops them.
QVServerInfo heldServer() {
    QVServerInfo s;
    s.notify = notifyOf("s", true);
    s.opttype = 3;
    QVProtoAddr a;
    a.ip = "10.0.0.1";
    a.port = 5000;
    s.recvaddrs.push_back(a);
    return s;
}

TEST(QVServerInfo, Constructors) {
    QVServerInfo held = heldServer();
    // An unknown field is put at both levels, the record and its announcement, so that what each
    // constructor carries over can be counted.
    held.unknownFields.push_back({});
    held.notify.unknownFields.push_back({});

    // The cast selects the constructor taking the base record; without it the copy constructor
    // would be the better match. This path keeps unknown fields.
    const QVServerInfo fromRecord(static_cast<const QVProtoServerRecvInfo&>(held));
    EXPECT_EQ(hexOf(fromRecord), hexOf(held));
    EXPECT_EQ(fromRecord.unknownFields.size(), 1u);
    EXPECT_EQ(fromRecord.opttype, 3);

    // From an announcement: its declared members only.
    const QVServerInfo fromNotify(held.notify);
    EXPECT_EQ(fromNotify.notify.serverInfo.serverId, "s");
    EXPECT_EQ(fromNotify.notify.otherServers.size(), 1u);
    EXPECT_TRUE(fromNotify.notify.unknownFields.empty());
    EXPECT_TRUE(fromNotify.unknownFields.empty());
    EXPECT_EQ(fromNotify.opttype, 0);
    EXPECT_TRUE(fromNotify.recvaddrs.empty());

    QVServerInfo moved = held;
    // The self-move goes through a second name, since compilers can warn about the direct
    // spelling.
    QVServerInfo& same = moved;
    moved = std::move(same);  // onto itself: kept
    EXPECT_EQ(moved.recvaddrs.size(), 1u);
    QVServerInfo target;
    target = std::move(moved);
    // held was only copied from, so it still serves as the reference after the moves.
    EXPECT_EQ(hexOf(target), hexOf(held));
    EXPECT_EQ(target.unknownFields.size(), 1u);
}

TEST(QVServerInfo, CompressedFormRoundTrip) {
    const QVServerInfo held = heldServer();
    const SharedBuffer buffer = held.toBuffer();
    ASSERT_FALSE(buffer.empty());
    EXPECT_NE(plainHex(buffer), normHex(notifyHex()));  // not the plain wire form
    SharedBuffer plain;
    ASSERT_TRUE(Compress::decode(buffer, plain, Compress::Algorithm_Zlib));
    EXPECT_EQ(plainHex(plain), normHex(notifyHex()));  // only the announcement is in it

    QVServerInfo back;
    ASSERT_TRUE(back.parseBuffer(buffer));
    EXPECT_EQ(hexOf(back.notify), normHex(notifyHex()));
    // back started empty and the buffer carries no opttype or addresses, so both keep their
    // defaults although heldServer had 3 and one entry.
    EXPECT_EQ(back.opttype, 0);
    EXPECT_TRUE(back.recvaddrs.empty());

    QVServerConnectedInfo link;
    // linkOf returns the base type, so just the base part of link is assigned.
    static_cast<QVProtoServerConnectedInfo&>(link) = linkOf("s1", {"a", "b"});
    QVServerConnectedInfo linkBack;
    ASSERT_TRUE(linkBack.parseBuffer(link.toBuffer()));
    EXPECT_EQ(hexOf(linkBack), normHex(linkHex()));
}

TEST(QVServerInfo, NoBufferOfARecordThatCannotBeWritten) {
    QVServerInfo s;  // no server id
    LogCapture log;
    // toBuffer reports failure through an empty buffer, and callers have to test for that.
    EXPECT_TRUE(s.toBuffer().empty());
    EXPECT_TRUE(QVServerConnectedInfo().toBuffer().empty());
}

// A buffer read into a record that already holds another one.
struct BufferCase {
    const char* what;
    SharedBuffer buffer;
    bool ok;
    // Read only when ok is true; for a failed read the expected form is the previous one, so such
    // rows leave it empty.
    std::string after;  // the record's wire form afterwards
};

// Runs readInto for each case. The callback builds a fresh record holding previous, reads the
// buffer into it and puts the resulting wire form in after. A failed read must give previous
// again, so a half-replaced record would show up here.
void expectBufferCases(const std::vector<BufferCase>& cases, const std::string& previous,
                       const std::function<bool(const SharedBuffer&, std::string&)>& readInto) {
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string after;
        EXPECT_EQ(readInto(c.buffer, after), c.ok);
        EXPECT_EQ(after, normHex(c.ok ? c.after : previous));
    }
}

// parseBuffer takes the zlib form and the plain wire form alike. Refused are an empty buffer,
// bytes that are neither form, and input without a server id, compressed or not. Compressing
// nothing still gives a buffer, but its content is empty and is refused too.
TEST(QVServerInfo, ParseBufferReplacesOnlyOnSuccess) {
    const std::vector<BufferCase> cases = {
        {"compressed form", compressed(notifyHex()), true, notifyHex()},
        {"plain wire form", bytesOf(notifyHex()), true, notifyHex()},
        {"compressed form of another announcement", compressed(otherNotifyHex()), true, otherNotifyHex()},
        {"empty buffer", SharedBuffer(), false, ""},
        {"neither form", bytesOf("FF FF"), false, ""},
        {"compressed, without a server id", compressed("0A 00 12 00"), false, ""},
        {"plain, without a server id", bytesOf("0A 00 12 00"), false, ""},
        {"compressed empty input", compressed(""), false, ""},
    };
    expectBufferCases(cases, notifyHex(), [](const SharedBuffer& b, std::string& after) {
        QVServerInfo s = heldServer();  // holds the announcement of notifyHex
        const bool ok = s.parseBuffer(b);
        // Checked after failed and successful reads alike: replacing notify must not touch the
        // members around it.
        EXPECT_EQ(s.opttype, 3);
        EXPECT_EQ(s.recvaddrs.size(), 1u);
        after = hexOf(s.notify);
        return ok;
    });
}

TEST(QVServerConnectedInfo, ParseBufferReplacesOnlyOnSuccess) {
    const std::vector<BufferCase> cases = {
        {"compressed form", compressed(linkHex()), true, linkHex()},
        {"plain wire form", bytesOf(linkHex()), true, linkHex()},
        {"compressed form of another link", compressed(otherLinkHex()), true, otherLinkHex()},
        {"empty buffer", SharedBuffer(), false, ""},
        {"neither form", bytesOf("FF FF"), false, ""},
        {"compressed, without a server id", compressed("12 01 61"), false, ""},
    };
    expectBufferCases(cases, linkHex(), [](const SharedBuffer& b, std::string& after) {
        QVServerConnectedInfo link;
        static_cast<QVProtoServerConnectedInfo&>(link) = linkOf("s1", {"a", "b"});
        const bool ok = link.parseBuffer(b);
        // The link is itself the record being replaced, so its whole wire form is compared, unlike
        // the server case, which looks at notify.
        after = hexOf(link);
        return ok;
    });
}

// The derived records go through the entry points as the records they extend.
TEST(QVServerInfo, EntryPointsCodeTheBaseRecord) {
    struct Case {
        const char* name;
        uint64_t hash;
        std::string hex;
        Factory blank;
    };
    // Names and hashes are those of the base records while the factories make the derived ones, so
    // a derived class with a type identity of its own would fail the checks below.
    const std::vector<Case> cases = {
        {"QVProtoServerRecvInfo", QVProtoServerRecvInfo::kTypeHash, hexOf(heldServer()), fresh<QVServerInfo>()},
        {"QVProtoServerConnectedInfo", QVProtoServerConnectedInfo::kTypeHash, linkHex(), fresh<QVServerConnectedInfo>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PacketPtr p = c.blank();
        EXPECT_STREQ(p->typeName(), c.name);
        EXPECT_EQ(p->typeHash(), c.hash);
        // Ties three values together: the hash reported by the object, the static kTypeHash and
        // the hash computed from the name text.
        EXPECT_EQ(p->typeHash(), Quorvel::Protocol::typeNameHash(c.name));
        ASSERT_TRUE(QVPacket::parseFromString(hexBytes(c.hex), *p, false));
        EXPECT_EQ(hexOf(*p), normHex(c.hex));
        // The JSON path starts from the object parsed from bytes and must lead back to the same
        // bytes.
        const JsonValue json = QVPacket::serializeAsJson(*p);
        const PacketPtr fromJson = c.blank();
        ASSERT_TRUE(QVPacket::parseFromJson(json, fromJson.get(), false));
        EXPECT_EQ(hexOf(*fromJson), normHex(c.hex));
    }
    // Written exactly as the base record with the same values.
    const QVServerInfo held = heldServer();
    EXPECT_EQ(hexOf(held), hexOf(static_cast<const QVProtoServerRecvInfo&>(held)));
    EXPECT_EQ(hexOf(held), nestedHex("0A", held.notify) + " " + normHex("10 03 1A 0D 0A 08 31 30 2E 30 2E 30 2E 31 10 88 27"));
}

}  // namespace
