// Hostile sizes, depths and tags: encodings past 32 bits, structures and JSON values nested past
// the limits, tags cut off by the end of the input.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "qvprotocol/qvprotocol.h"
#include "qvprotocol/qvprotostorage.pb.h"
#include "qvprotocol/qvprotosystem.pb.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

// One mebibyte shared by every field that holds it, so that huge encodings cost little memory.
const SharedBuffer& mebibyte() {
    static const SharedBuffer bytes(std::string(kMiB, 'x'));
    return bytes;
}

QVProtoEmailSendRequest embeddedList(size_t count) {
    QVProtoEmailSendRequest r;
    r.embeded.resize(count);
    for (QVProtoEmailEmbeded& e : r.embeded) e.data = mebibyte();
    return r;
}

QVProtoEmailSendRequest attachmentList(size_t count) {
    QVProtoEmailSendRequest r;
    r.attachments.assign(count, mebibyte());
    return r;
}

// A nested record whose list elements each hold the mebibyte two levels further down.
QVProtoStorageSettingAndSchedule nestedSchedules(size_t count) {
    QVProtoStorageSettingAndSchedule r;
    r.schedules.schedule.resize(count);
    for (QVProtoStorageSchedule& s : r.schedules.schedule) s.schedule.week1 = mebibyte();
    return r;
}

QVProtoVMSSystemNotify_v2 serverChain(int levels) {
    QVProtoVMSSystemNotify_v2 top;
    top.serverInfo.serverId = "s";
    QVProtoVMSSystemNotify_v2* node = &top;
    for (int i = 0; i < levels; ++i) {
        node->otherServers.emplace_back();
        node = &node->otherServers.back();
        node->serverInfo.serverId = "s";
    }
    return top;
}

}  // namespace

// ---- sizes ---------------------------------------------------------------------------------------

TEST(BoundsSizes, EncodingsOfTwoGigabytesOrMoreAreRefusedByEverySerializer) {
    struct Case {
        const char* what;
        std::function<void(const std::function<void(const QVPacket&)>&)> with;
    };
    const Case cases[] = {
        {"4,097 list elements of 1 MiB (wraps past 32 bits)",
         [](const auto& check) { check(embeddedList(4097)); }},
        {"4,097 bytes of 1 MiB in a list", [](const auto& check) { check(attachmentList(4097)); }},
        {"2,049 bytes of 1 MiB (past 2^31, below 2^32)", [](const auto& check) { check(attachmentList(2049)); }},
        {"a nested record past 4 GiB, kept in the size cache",
         [](const auto& check) { check(nestedSchedules(4097)); }},
        {"a nested record of exactly 4 GiB of bytes", [](const auto& check) { check(nestedSchedules(4096)); }},
    };
    // A 16 MiB buffer with a guard after it: nothing may be written there.
    constexpr size_t kBuffer = 16 * kMiB;
    constexpr size_t kGuard = 4096;
    std::vector<uint8_t> buffer(kBuffer + kGuard, 0xA5);
    LogCapture quiet;
    for (const Case& c : cases) {
        c.with([&](const QVPacket& packet) {
            EXPECT_EQ(QVPacket::serializeBytesLen(packet), 0u) << c.what;
            EXPECT_EQ(QVPacket::serializeAsBuffer(packet, buffer.data(), kBuffer), 0u) << c.what;
            EXPECT_TRUE(QVPacket::serializeAsBytes(packet).empty()) << c.what;
            EXPECT_TRUE(QVPacket::serializeAsString(packet).empty()) << c.what;
            const QVPacketOBjectBase* handler = getQVPacketOBjectBase(&packet);
            ASSERT_NE(handler, nullptr) << c.what;
            EXPECT_EQ(handler->byteSize(packet), 0u) << c.what;
            EXPECT_EQ(handler->serializeToArray(packet, buffer.data()), buffer.data()) << c.what;
            for (size_t i = kBuffer; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xA5) << c.what;
        });
    }
}

TEST(BoundsSizes, LargeSharedEncodingsBelowTheLimitAreWrittenWhole) {
    // 15 MiB through each shape: the sizes add up without loss and the bytes read back.
    const QVProtoEmailSendRequest list = embeddedList(15);
    const QVProtoStorageSettingAndSchedule nested = nestedSchedules(15);
    for (const QVPacket* packet : {static_cast<const QVPacket*>(&list), static_cast<const QVPacket*>(&nested)}) {
        const uint64_t size = QVPacket::serializeBytesLen(packet);
        EXPECT_GT(size, 15 * kMiB);
        EXPECT_LT(size, 16 * kMiB);
        const std::string bytes = QVPacket::serializeAsString(packet);
        EXPECT_EQ(bytes.size(), size);
    }
    QVProtoStorageSettingAndSchedule back;
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(nested), back, false));
    ASSERT_EQ(back.schedules.schedule.size(), 15u);
    EXPECT_EQ(back.schedules.schedule[14].schedule.week1.toStdString(), mebibyte().toStdString());
}

// ---- depth ---------------------------------------------------------------------------------------

TEST(BoundsDepth, EncodingRefusesStructuresDeeperThanTheParseLimit) {
    LogCapture quiet;
    // 98 levels of servers below the top one: the machine record of the last one's server record
    // is the hundredth level.
    const QVProtoVMSSystemNotify_v2 hundred = serverChain(98);
    const std::string bytes = QVPacket::serializeAsString(hundred);
    ASSERT_FALSE(bytes.empty());
    QVProtoVMSSystemNotify_v2 back;
    EXPECT_TRUE(QVPacket::parseFromString(bytes, back, false));
    EXPECT_EQ(QVPacket::serializeAsString(back), bytes);
    EXPECT_FALSE(QVPacket::serializeAsJson(hundred).isNull());

    for (int levels : {99, 5000}) {
        const QVProtoVMSSystemNotify_v2 deep = serverChain(levels);
        EXPECT_EQ(QVPacket::serializeBytesLen(deep), 0u) << levels;
        std::vector<uint8_t> buffer(1 << 20);
        EXPECT_EQ(QVPacket::serializeAsBuffer(deep, buffer.data(), buffer.size()), 0u) << levels;
        EXPECT_TRUE(QVPacket::serializeAsString(deep).empty()) << levels;
        EXPECT_TRUE(QVPacket::serializeAsBytes(deep).empty()) << levels;
        EXPECT_TRUE(QVPacket::serializeAsJson(deep).isNull()) << levels;
        const QVPacketOBjectBase* handler = getQVPacketOBjectBase(&deep);
        ASSERT_NE(handler, nullptr);
        uint8_t probe[16];
        EXPECT_EQ(handler->serializeToArray(deep, probe), probe) << levels;
    }
}

TEST(BoundsDepth, DeepJsonValuesAreRefusedByTheWritersAndFreedWithoutRecursion) {
    // Arrays and objects alternating, built in code: 1,000 levels are written and read back,
    // deeper values give an empty text; every one of them is destroyed in the end.
    for (int levels : {JsonValue::kMaxDepth, JsonValue::kMaxDepth + 1, 100000}) {
        JsonValue root;
        JsonValue* node = &root;
        for (int i = 0; i < levels; ++i) {
            if (i % 2 == 0) {
                *node = JsonValue(JsonValue::arrayValue);
                node = &node->append(JsonValue());
            } else {
                node = &(*node)["k"];
            }
        }
        const std::string compact = root.toString();
        const std::string styled = root.toStyledString();
        if (levels <= JsonValue::kMaxDepth) {
            JsonValue back;
            ASSERT_TRUE(JsonValue::parse(compact, back)) << levels;
            EXPECT_EQ(back.toString(), compact);
            EXPECT_FALSE(styled.empty());
        } else {
            EXPECT_EQ(compact, "") << levels;
            EXPECT_EQ(styled, "") << levels;
        }
    }
}

// ---- tags ----------------------------------------------------------------------------------------

TEST(BoundsTags, CutOrOverlongTagsAreCorrupt) {
    struct Case {
        const char* input;
        bool ok;
        const char* data;  // the bytes field read, when the parse succeeds
    };
    const Case cases[] = {
        {"0A 01 61 A2", false, ""},                                    // a two-byte tag cut by the end
        {"0A 01 61 92 80 80 80", false, ""},                           // a five-byte tag cut by the end
        {"0A 01 61 92 80 80 80 80 00 01 62", false, ""},               // six bytes
        {"0A 01 61 80 80 80 80 80 80 80 80 80 80 00", false, ""},      // eleven bytes
        {"0A 01 61 92 80 80 80 00 01 62", true, "a"},                  // five bytes are a tag (field 2)
        {"0A 01 61 00 0A 01 62", true, "a"},                           // field number 0 ends the loop
        {"0A 01 61 80 00 0A 01 62", true, "a"},                        // ... also written in two bytes
        {"0A 01 61 07", true, "a"},                                    // ... whatever its wire type
        {"0A 01 61", true, "a"},
    };
    for (const Case& c : cases) {
        QVProtoEmailEmbeded e;
        EXPECT_EQ(QVPacket::parseFromString(hexBytes(c.input), e, false), c.ok) << c.input;
        if (c.ok) {
            EXPECT_EQ(e.data.toStdString(), c.data) << c.input;
        }
    }
}

TEST(BoundsTags, TagsRunningPastTheirRecordAreCorruptAndSplitTagsAreRead) {
    struct Case {
        const char* input;
        bool ok;
    };
    const Case cases[] = {
        {"32 04 0A 01 61 92 80 80 80 00 01 62", false},  // the element ends inside a tag
        {"32 04 0A 01 61 A2 00", false},
        {"32 03 0A 01 61 32 0A 0A 01 62 92 80 80 80 00 01 63", true},  // a five-byte tag inside an element
        {"32 03 0A 01 61 A0 06 AC 02 32 01 00", true},  // a two-byte tag (field 100) at the top
    };
    for (const Case& c : cases) {
        const std::string bytes = hexBytes(c.input);
        QVProtoEmailSendRequest whole;
        EXPECT_EQ(QVPacket::parseFromString(bytes, whole, false), c.ok) << c.input;
        // The same bytes cut into two pieces at every position read the same.
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            SharedBufferArray array;
            array.push_back(SharedBuffer(bytes.substr(0, cut)));
            array.push_back(SharedBuffer(bytes.substr(cut)));
            QVProtoEmailSendRequest pieces;
            ASSERT_EQ(QVPacket::parseFromBytesArray(array, 0, bytes.size(), pieces, false), c.ok)
                << c.input << " cut at " << cut;
            if (c.ok) {
                EXPECT_EQ(QVPacket::serializeAsString(pieces), QVPacket::serializeAsString(whole));
            }
        }
    }
}

// ---- list memory ---------------------------------------------------------------------------------

TEST(BoundsMemory, ListsReadInOneRunAreSizedOnceAndBrokenRunsReadWhole) {
    auto repeat = [](const std::string& element, int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes += element;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string input;
        size_t addrs, attachments, embeded;
        bool exact;  // each list's room is its element count (a failed element takes room too)
    };
    const Case cases[] = {
        {"a run of texts", repeat(hexBytes("12 01 61"), 1000), 1000, 0, 0, true},
        {"a run of bytes values", repeat(hexBytes("2A 02 00 FF"), 1000), 0, 1000, 0, true},
        {"a run of records", repeat(hexBytes("32 03 0A 01 62"), 1000), 0, 0, 1000, true},
        {"a run of empty records", repeat(hexBytes("32 00"), 1000), 0, 0, 1000, true},
        {"runs broken by other fields", repeat(hexBytes("12 01 61 32 00 0A 00"), 500), 500, 0, 500, false},
        {"a run after a record that fails and is kept", hexBytes("32 02 00 00") + repeat(hexBytes("32 00"), 10), 0,
         0, 10, false},
    };
    for (const Case& c : cases) {
        QVProtoEmailSendRequest r;
        ASSERT_TRUE(QVPacket::parseFromString(c.input, r, false)) << c.what;
        EXPECT_EQ(r.emailAddrs.size(), c.addrs) << c.what;
        EXPECT_EQ(r.attachments.size(), c.attachments) << c.what;
        EXPECT_EQ(r.embeded.size(), c.embeded) << c.what;
        if (c.exact) {
            EXPECT_EQ(r.emailAddrs.capacity(), c.addrs) << c.what;
            EXPECT_EQ(r.attachments.capacity(), c.attachments) << c.what;
            EXPECT_EQ(r.embeded.capacity(), c.embeded) << c.what;
        }
        for (const std::string& a : r.emailAddrs) EXPECT_EQ(a, "a") << c.what;
        for (const SharedBuffer& b : r.attachments) EXPECT_EQ(b.toStdString(), std::string("\0\xFF", 2)) << c.what;
        // Writing the lists back gives the elements in the order read.
        QVProtoEmailSendRequest again;
        ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(r), again, false)) << c.what;
        EXPECT_EQ(QVPacket::serializeAsString(again), QVPacket::serializeAsString(r)) << c.what;
    }
    // A run whose last element is cut short fails like any cut value.
    QVProtoEmailSendRequest cut;
    EXPECT_FALSE(QVPacket::parseFromString(repeat(hexBytes("12 01 61"), 10) + hexBytes("12 02 61"), cut, false));
}
