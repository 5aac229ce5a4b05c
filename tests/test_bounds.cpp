// Hostile sizes, depths and tags: encodings past 32 bits, structures and JSON values nested past
// the limits, tags cut off by the end of the input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "allocationfaults.h"
#include "messagetest.h"
#include "packets.h"
#include "qvpacketbasecpp.h"
#include "Base/Compress.h"
#include "qvprotocol/qvevent.h"
#include "qvprotocol/qvprotocol.h"
#include "qvprotocol/qvserverinfo.h"
#include "qvprotocol/qvprotoclient.pb.h"
#include "qvprotocol/qvprotostorage.pb.h"
#include "qvprotocol/qvprotosystem.pb.h"
#include "qvprotosystem.pb.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

// Whether the heap's usable block sizes are glibc's, which the README's figures are: a sanitizer's
// allocator has others.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcSizes = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kGlibcSizes = false;
#else
constexpr bool kGlibcSizes = true;
#endif
#else
constexpr bool kGlibcSizes = true;
#endif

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

// Announcements nested in announcements as a peer writes them: level 0 holds an empty system
// record and a server id, level k the same and level k - 1 in its list of other servers.
std::string announcementLevels(int levels) {
    std::string bytes = hexBytes("0A 00 12 03 0A 01 73");
    for (int k = 1; k <= levels; ++k) {
        std::string level = hexBytes("0A 00 12 03 0A 01 73 2A");
        for (uint64_t n = bytes.size();; n >>= 7) {
            if (n < 0x80) {
                level += static_cast<char>(n);
                break;
            }
            level += static_cast<char>((n & 0x7F) | 0x80);
        }
        bytes = level + bytes;
    }
    return bytes;
}

TEST(BoundsDepth, WhatAnyParseAcceptsWritesBackInBothForms) {
    // Parse, write, parse again, write again: the same bytes, and the JSON reads back to them.
    const auto expectWritesBack = [](const QVProtoVMSSystemNotify_v2& read, const std::string& what) {
        const std::string bytes = QVPacket::serializeAsString(read);
        ASSERT_FALSE(bytes.empty()) << what;
        EXPECT_EQ(QVPacket::serializeBytesLen(read), bytes.size()) << what;
        QVProtoVMSSystemNotify_v2 again;
        ASSERT_TRUE(QVPacket::parseFromString(bytes, again, false)) << what;
        EXPECT_EQ(QVPacket::serializeAsString(again), bytes) << what;
        const JsonValue json = QVPacket::serializeAsJson(read);
        ASSERT_FALSE(json.isNull()) << what;
        QVProtoVMSSystemNotify_v2 fromJson;
        ASSERT_TRUE(QVPacket::parseFromJson(json, &fromJson, false)) << what;
        EXPECT_EQ(QVPacket::serializeAsJson(fromJson).toString(), json.toString()) << what;
    };
    LogCapture quiet;
    for (int levels : {97, 98, 99, 100, 150, 5000}) {
        const std::string input = announcementLevels(levels);
        const std::string what = std::to_string(levels) + " levels";
        QVProtoVMSSystemNotify_v2 read;
        ASSERT_TRUE(QVPacket::parseFromString(input, read, false)) << what;
        expectWritesBack(read, what);
        // The same bytes in two pieces, cut inside the deepest records, read the same.
        SharedBufferArray array;
        array.push_back(SharedBuffer(input.substr(0, input.size() - 3)));
        array.push_back(SharedBuffer(input.substr(input.size() - 3)));
        QVProtoVMSSystemNotify_v2 pieces;
        ASSERT_TRUE(QVPacket::parseFromBytesArray(array, 0, input.size(), pieces, false)) << what;
        EXPECT_EQ(QVPacket::serializeAsString(pieces), QVPacket::serializeAsString(read)) << what;
    }
    // Level 98 is read whole (its server's machine record, written by default, sits at 100).
    // Level 99 and deeper are kept as the bytes of an unknown field of level 98.
    QVProtoVMSSystemNotify_v2 read;
    ASSERT_TRUE(QVPacket::parseFromString(announcementLevels(99), read, false));
    const QVProtoVMSSystemNotify_v2* at = &read;
    int levels = 0;
    for (; !at->otherServers.empty(); ++levels) at = &at->otherServers[0];
    EXPECT_EQ(levels, 98);
    ASSERT_EQ(at->unknownFields.size(), 1u);
    EXPECT_EQ(at->unknownFields[0].bytesValue, announcementLevels(0));
    // A stock peer refuses the whole message once a record lies more than 100 levels below the top.
    QuorvelStock::Protocol::QVProtoVMSSystemNotify_v2 stock;
    EXPECT_TRUE(stock.ParsePartialFromString(announcementLevels(99)));
    EXPECT_FALSE(stock.ParsePartialFromString(announcementLevels(100)));

    // JSON past that depth is refused: it has no unknown fields to keep the deep record in.
    QVProtoVMSSystemNotify_v2 top;
    ASSERT_TRUE(QVPacket::parseFromString(announcementLevels(0), top, false));
    JsonValue json = QVPacket::serializeAsJson(top);
    json["otherServers"].append(QVPacket::serializeAsJson(read));  // its deepest record moves to 99
    QVProtoVMSSystemNotify_v2 fromJson;
    EXPECT_FALSE(QVPacket::parseFromJson(json, &fromJson, false));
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

namespace {

// The bytes that one parse of `count` copies of `element` allocates, read from pieces of `piece`
// bytes (0: one buffer).
template <class T>
size_t parseAllocation(const std::string& element, size_t count, size_t piece) {
    std::string input;
    for (size_t i = 0; i < count; ++i) input += element;
    SharedBufferArray array;
    for (size_t at = 0; piece != 0 && at < input.size(); at += piece) array.push_back(SharedBuffer(input.substr(at, piece)));
    T record;
    const AllocationTally tally;
    const bool ok = piece == 0 ? QVPacket::parseFromString(input, record, false)
                               : QVPacket::parseFromBytesArray(array, 0, input.size(), record, false);
    const size_t bytes = tally.bytes();
    EXPECT_TRUE(ok) << toHex(element) << " in pieces of " << piece;
    return bytes;
}

template <class T>
std::function<size_t(size_t)> wireShape(const char* element, size_t piece) {
    return [bytes = hexBytes(element), piece](size_t count) { return parseAllocation<T>(bytes, count, piece); };
}

// The same through a coded stream of `block`-byte blocks, within a limit of the whole or none.
template <class T>
std::function<size_t(size_t)> streamShape(const char* element, int block, bool limited) {
    return [bytes = hexBytes(element), block, limited](size_t count) {
        std::string input;
        for (size_t i = 0; i < count; ++i) input += bytes;
        BlockCopies copies(input, block);
        google::protobuf::io::CopyingInputStreamAdaptor stream(&copies, block);
        google::protobuf::io::CodedInputStream coded(&stream);
        if (limited) coded.PushLimit(static_cast<int>(input.size()));
        T record;
        const AllocationTally tally;
        const ParseStatus status = T::Handler::readFrom(record, &coded);
        const size_t allocated = tally.bytes();
        EXPECT_EQ(status, ParseStatus::Ok) << toHex(bytes);
        EXPECT_EQ(coded.CurrentPosition(), static_cast<int>(input.size())) << toHex(bytes);
        return allocated;
    };
}

}  // namespace

// However a list's elements arrive (in pieces of any size, each followed by another field, between
// elements that fail, beside other lists), one parse allocates in proportion to its input: four
// times the elements take about four times the bytes, never the sixteen of a list that grows by a
// constant step.
TEST(BoundsMemory, ListsGrowInProportionToTheInputInEveryArrangement) {
    struct Shape {
        const char* what;
        std::function<size_t(size_t)> allocated;  // by a parse of that many elements
        size_t count;
    };
    const char* ids = "0A 04 08 01 10 02";
    const Shape shapes[] = {
        {"camera ids in pieces of one byte", wireShape<QVProtoCameraIds>(ids, 1), 4096},
        {"camera ids in pieces of 64 bytes", wireShape<QVProtoCameraIds>(ids, 64), 4096},
        {"camera ids in pieces of 1,460 bytes", wireShape<QVProtoCameraIds>(ids, 1460), 4096},
        {"camera ids each followed by an unknown varint", wireShape<QVProtoCameraIds>("0A 04 08 01 10 02 18 00", 0), 4096},
        {"the same in pieces of 1,460 bytes", wireShape<QVProtoCameraIds>("0A 04 08 01 10 02 18 00", 1460), 4096},
        {"camera ids and ids that fail alternating", wireShape<QVProtoCameraIds>("0A 04 08 01 10 02 0A 00", 0), 4096},
        {"the same in pieces of 1,460 bytes", wireShape<QVProtoCameraIds>("0A 04 08 01 10 02 0A 00", 1460), 4096},
        {"empty 1 KB server records each followed by a text",
         wireShape<QVProtoClientLoginSystemInfo>("3A 00 0A 00", 0), 1024},
        {"empty records in pieces of 4 KiB", wireShape<QVProtoIotGatewayOptResults>("0A 00", 4096), 4096},
        {"texts, records and bytes values of three lists alternating",
         wireShape<QVProtoEmailSendRequest>("12 01 61 32 00 2A 01 00", 0), 4096},
        {"numbers each followed by an unknown varint", wireShape<QVProtoUints>("08 01 18 00", 0), 4096},
        {"camera ids through a coded stream of 7-byte blocks", streamShape<QVProtoCameraIds>(ids, 7, false), 4096},
        {"the same within a limit", streamShape<QVProtoCameraIds>(ids, 7, true), 4096},
        {"camera ids and ids that fail alternating, through 3-byte blocks",
         streamShape<QVProtoCameraIds>("0A 04 08 01 10 02 0A 00", 3, false), 4096},
        {"texts, records and bytes values alternating, through 5-byte blocks",
         streamShape<QVProtoEmailSendRequest>("12 01 61 32 00 2A 01 00", 5, false), 4096},
        {"camera ids from a JSON array",
         [](size_t count) {
             JsonValue json(JsonValue::objectValue);
             json["ids"] = JsonValue(JsonValue::arrayValue);
             for (size_t i = 0; i < count; ++i) json["ids"].append(JsonValue(JsonValue::objectValue));
             QVProtoCameraIds record;
             const AllocationTally tally;
             EXPECT_TRUE(QVPacket::parseFromJson(json, &record, false));
             return tally.bytes();
         },
         4096},
    };
    for (const Shape& shape : shapes) {
        const size_t small = shape.allocated(shape.count);
        const size_t large = shape.allocated(4 * shape.count);
        EXPECT_LE(large, 5 * small) << shape.what << ": " << small << " bytes, four times the elements " << large;
    }
}

namespace {

// A coded stream that hands out `bytes` in blocks of `block`, then notes the heap that `heap` saw
// held when the parse asks for more.
class WaitingStream : public google::protobuf::io::ZeroCopyInputStream {
public:
    WaitingStream(const std::string& bytes, int block, const AllocationPeak& heap)
        : bytes_(bytes), block_(block), heap_(heap) {}
    bool Next(const void** data, int* size) override {
        if (at_ == bytes_.size()) {
            heldWhileWaiting = std::max(heldWhileWaiting, heap_.held());
            return false;
        }
        *data = bytes_.data() + at_;
        *size = static_cast<int>(std::min(static_cast<size_t>(block_), bytes_.size() - at_));
        at_ += static_cast<size_t>(*size);
        return true;
    }
    void BackUp(int count) override { at_ -= static_cast<size_t>(count); }
    bool Skip(int count) override {
        const size_t n = std::min(static_cast<size_t>(count), bytes_.size() - at_);
        at_ += n;
        return n == static_cast<size_t>(count);
    }
    int64_t ByteCount() const override { return static_cast<int64_t>(at_); }
    size_t heldWhileWaiting = 0;

private:
    const std::string& bytes_;
    const int block_;
    const AllocationPeak& heap_;
    size_t at_ = 0;
};

// What a parse of `input` into `record` holds beyond what was held before: at the end and at its
// peak, and, through a coded stream, while the stream waits at the end of the bytes. The stream's
// limit is at the input's end, twice as far, 2 MiB, or none.
struct Held {
    size_t after, peak, waiting;
};
enum class Way { Array, Pieces, Limit, TwiceTheLimit, FarLimit, NoLimit };
Held parseHolding(QVPacket& record, const std::string& input, Way way) {
    SharedBufferArray pieces;
    if (way == Way::Pieces)
        for (char c : input) pieces.push_back(SharedBuffer(std::string(1, c)));
    const AllocationPeak heap;
    WaitingStream stream(input, 1, heap);
    if (way == Way::Array) {
        QVPacket::parseFromString(input, record, false);
    } else if (way == Way::Pieces) {
        QVPacket::parseFromBytesArray(pieces, 0, input.size(), record, false);
    } else {
        google::protobuf::io::CodedInputStream coded(&stream);
        const int size = static_cast<int>(input.size());
        if (way != Way::NoLimit) coded.PushLimit(way == Way::Limit ? size : way == Way::FarLimit ? 2 << 20 : 2 * size);
        getQVPacketOBjectBase(&record)->parseStatus(record, &coded);
    }
    return {heap.held(), heap.peak(), stream.heldWhileWaiting};
}

}  // namespace

// The README's bounds on what a parse into a new structure holds, at their worst inputs on every
// way in: lists of 1,024-byte records sent empty, through a coded stream in one-byte buffers, where
// a list sees no run ahead of it. Below 1,024 times the bytes up to the input's end or limit, and
// 1,056 times once glibc rounds mapped blocks up to whole pages; a list of a stream without a
// limit, or past the bytes sent, doubles and so takes up to 1,536 times (1,584) the bytes sent,
// 1,024 (1,056) once parsed.
TEST(BoundsMemory, AParseHoldsInProportionToItsInputOnEveryWayIn) {
    for (size_t count : {129, 65537}) {  // a full list of 128 or 65,536 records grows by one
        std::string input;
        for (size_t i = 0; i < count; ++i) input += hexBytes("3A 00");
        const double n = static_cast<double>(input.size());
        const struct {
            Way way;
            double peak, after;  // at most, times the bytes sent
        } ways[] = {
            {Way::Array, 1056, 1056}, {Way::Pieces, 1056, 1056}, {Way::Limit, 1056, 1056},
            {Way::TwiceTheLimit, 1584, 1056}, {Way::NoLimit, 1584, 1056},
        };
        for (const auto& w : ways) {
            const std::string what = std::to_string(count) + " records, way " + std::to_string(static_cast<int>(w.way));
            auto record = std::make_unique<QVProtoClientLoginSystemInfo>();
            const Held held = parseHolding(*record, input, w.way);
            EXPECT_EQ(record->recvServerInfos.size(), count) << what;
            EXPECT_LT(held.peak, w.peak * n) << what;
            EXPECT_LT(held.after, w.after * n) << what;
            if (w.peak > 1056 && count > 129) {  // the doubling is as large as the README says
                EXPECT_GT(held.peak, 1500 * n) << what;
            }
            if (w.way == Way::NoLimit && count == 65537) {  // the README's figures, in MB
                EXPECT_NEAR(held.after / 1e6, 134.2, 0.05) << what;
                EXPECT_NEAR(held.peak / 1e6, 201.3, 0.05) << what;
            }
            if (w.way == Way::TwiceTheLimit) {
                EXPECT_LT(held.peak, 1056 * 2 * n) << what << ", against the limit";
            }
        }
    }
}

// Through a coded stream, a value whose bytes span its buffers takes room first, and so does the
// list element around it: 64 KiB each at most whatever they claim, held while the stream waits
// for their bytes. On the wire they cost nothing beyond the bound.
TEST(BoundsMemory, ACodedStreamThatWaitsHoldsAFixedTermAtMost) {
    const size_t term = 2 * (kGatherReserve + 64);  // two blocks and their headers
    const struct {
        const char* type;
        const char* input;
        size_t atLeast;  // held while waiting
    } cases[] = {
        {"QVProtoEmapImageData", "0A 80 80 04 41", kGatherReserve},  // a bytes value that claims 64 KiB
        // A list element that claims 1 MiB, its kept field 3 512 KiB, 16 of its bytes sent.
        {"QVProtoCameraIds", "0A 80 80 40 1A 80 80 20 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41",
         2 * kGatherReserve},
    };
    for (const auto& c : cases)
        for (Way way : {Way::FarLimit, Way::NoLimit}) {
            const std::string input = hexBytes(c.input);
            Packet record(c.type);
            const Held held = parseHolding(*record, input, way);
            const std::string what = std::string(c.type) + ", way " + std::to_string(static_cast<int>(way));
            EXPECT_GE(held.waiting, c.atLeast) << what;
            EXPECT_LE(held.waiting, term + 1056 * input.size()) << what;
            EXPECT_LE(held.peak, term + 1056 * input.size()) << what;
            EXPECT_EQ(held.after, 0u) << what;  // the parse fails, cut short, and keeps nothing
            if (kGlibcSizes && c.atLeast == kGatherReserve) {
                EXPECT_EQ(held.waiting, 65560u) << what;  // the README's figure
            }
            Packet fromArray(c.type);
            EXPECT_LE(parseHolding(*fromArray, input, Way::Array).peak, 1056 * input.size()) << what;
        }
}

// An Add into a structure whose list is full moves the list into a new block for its elements and
// those the input can add, which exists beside the old one for the move: beyond the bound, room in
// proportion to the list held. Through a coded stream without a limit the new block has twice the
// elements held.
TEST(BoundsMemory, AnAddIntoAFullListTakesABlockOfItsSize) {
    QVProtoCameraIds two;
    two.ids.resize(2);
    const std::string frame = QVPacket::serializeAsString(two);  // 12 bytes
    const struct {
        Way way;
        size_t room;         // of the list after the Add
        size_t peak, after;  // the README's figures, where it gives them
    } ways[] = {
        {Way::Array, 1026, 49256, 96}, {Way::Pieces, 1026, 0, 0}, {Way::Limit, 1028, 0, 0}, {Way::NoLimit, 2048, 98312, 49152}};
    for (const auto& w : ways) {
        QVProtoCameraIds held;
        held.ids.resize(1024);
        held.ids.shrink_to_fit();
        const Held read = parseHolding(held, frame, w.way);
        const std::string what = "way " + std::to_string(static_cast<int>(w.way));
        EXPECT_EQ(held.ids.size(), 1026u) << what;
        EXPECT_EQ(held.ids.capacity(), w.room) << what;
        const size_t block = w.room * sizeof(QVProtoCameraId);
        EXPECT_GE(read.peak, block) << what;
        EXPECT_LE(read.peak, block + 64 + 1056 * frame.size()) << what;
        EXPECT_LE(read.after, (w.room - 1024) * sizeof(QVProtoCameraId) + 64) << what;
        if (kGlibcSizes && w.peak > 0) {
            EXPECT_EQ(read.peak, w.peak) << what;
            EXPECT_EQ(read.after, w.after) << what;
        }
    }
    // Full lists of other sizes, frames of other counts, some followed by unknown fields: from the
    // first element on, an Add grows the list by at most one element for two of the record's bytes
    // where the end is known, and by doubling at most without a limit.
    for (size_t n : {1, 2, 63, 64, 65, 1000})
        for (size_t k : {1, 2, 5, 40})
            for (const char* tail : {"", "18 00 18 00 18 00 18 00"}) {
                QVProtoCameraIds frameIds;
                frameIds.ids.resize(k);
                const std::string bytes = QVPacket::serializeAsString(frameIds) + hexBytes(tail);
                for (Way way : {Way::Array, Way::Pieces, Way::Limit, Way::TwiceTheLimit, Way::NoLimit}) {
                    QVProtoCameraIds held;
                    held.ids.resize(n);
                    held.ids.shrink_to_fit();
                    parseHolding(held, bytes, way);
                    const std::string what = std::to_string(n) + " held, " + std::to_string(k) + " sent" +
                                             (*tail ? " and unknown fields" : "") + ", way " +
                                             std::to_string(static_cast<int>(way));
                    ASSERT_EQ(held.ids.size(), n + k) << what;
                    if (way == Way::NoLimit || way == Way::TwiceTheLimit) {
                        EXPECT_LE(held.ids.capacity(), std::max(2 * (n + k - 1), n + bytes.size() / 2)) << what;
                    } else {
                        EXPECT_LE(held.ids.capacity(), n + bytes.size() / 2) << what;
                    }
                }
            }

    // The list of kept fields grows by the same rule: an Add of one more into 1,024 of them, full.
    const std::string unknown = hexBytes("F8 07 00");  // field 127, which the record does not know
    std::string many;
    for (int i = 0; i < 1024; ++i) many += unknown;
    const struct {
        Way way;
        size_t room;
        size_t peak, after;  // the README's figures, where it gives them
    } keptWays[] = {{Way::Array, 1025, 57400, 48},
                    {Way::Pieces, 1025, 0, 0},
                    {Way::Limit, 1025, 0, 0},
                    {Way::TwiceTheLimit, 1026, 0, 0},
                    {Way::NoLimit, 2048, 0, 0}};
    for (const auto& w : keptWays) {
        const std::string what = "kept fields, way " + std::to_string(static_cast<int>(w.way));
        QVProtoCameraIds kept;
        ASSERT_TRUE(QVPacket::parseFromString(many, kept, false));
        ASSERT_EQ(kept.unknownFields.capacity(), 1024u);
        const Held read = parseHolding(kept, unknown, w.way);
        ASSERT_EQ(kept.unknownFields.size(), 1025u) << what;
        EXPECT_EQ(kept.unknownFields.capacity(), w.room) << what;
        EXPECT_LE(read.after, (w.room - 1024) * sizeof(UnknownField) + 64) << what;
        if (kGlibcSizes && w.peak > 0) {
            EXPECT_EQ(read.peak, w.peak) << what;
            EXPECT_EQ(read.after, w.after) << what;
        }
        EXPECT_EQ(QVPacket::serializeAsString(kept), many + unknown) << what;
    }

    // Read afresh (Replace), the structure keeps its room and takes none.
    QVProtoCameraIds held;
    held.ids.resize(1024);
    const AllocationPeak heap;
    ASSERT_TRUE(QVPacket::parseFromString(frame, held, false, ParseMode::Replace));
    EXPECT_EQ(heap.peak(), 0u);
    EXPECT_EQ(held.ids.size(), 2u);
}

// A kept field is an entry of 56 bytes (the README's figure), with its bytes in place up to 15.
static_assert(sizeof(UnknownField) == 56, "a kept field's entry");

// Elements that fail take no room beyond their kept bytes; elements that are read take room only
// as they are read.
TEST(BoundsMemory, FailingElementsTakeNoRoomInTheList) {
    // Empty device records miss their required fields: half a million of them.
    std::string failing;
    for (int i = 0; i < 512 * 1024; ++i) failing += hexBytes("0A 00");
    QVProtoDeviceInfos devices;
    ASSERT_TRUE(QVPacket::parseFromString(failing, devices, false));
    EXPECT_EQ(devices.infos.capacity(), 0u);
    EXPECT_EQ(devices.unknownFields.size(), 512u * 1024);
    EXPECT_EQ(QVPacket::serializeAsString(devices), failing);

    // Once a record was read, the list makes room for the records of its run, as many as it
    // holds or 64 KiB of them, and more only while they take little room beside their bytes on
    // the wire: server records (about 1 KB each) that fail after one was read cannot inflate it.
    const size_t room = kRunRoom / sizeof(QVProtoServerRecvInfo);
    struct Case {
        const char* what;
        size_t every;  // one record in `every` is read, the first one included; the others fail
        size_t count;
    };
    const Case cases[] = {
        {"one record, then 100,000 that fail", 100001, 100001},
        {"a quarter of them read", 4, 40000},
        {"all of them read", 1, 40000},
        {"a short run", 2, 10},
    };
    for (const Case& c : cases) {
        std::string input;
        for (size_t i = 0; i < c.count; ++i) input += hexBytes(i % c.every == 0 ? "3A 00" : "3A 02 00 00");
        QVProtoClientLoginSystemInfo r;
        ASSERT_TRUE(QVPacket::parseFromString(input, r, false)) << c.what;
        const size_t read = (c.count + c.every - 1) / c.every;
        EXPECT_EQ(r.recvServerInfos.size(), read) << c.what;
        EXPECT_EQ(r.unknownFields.size(), c.count - read) << c.what;
        EXPECT_LE(r.recvServerInfos.capacity(), std::max(2 * read, room)) << c.what;
        EXPECT_LE(r.recvServerInfos.capacity(), c.count) << c.what;
    }
    // Small records are sized once for their run, as long as it holds.
    std::string cameras;
    for (int i = 0; i < 100000; ++i) cameras += hexBytes("0A 05 08 E9 07 10 02");
    QVProtoCameraIds ids;
    ASSERT_TRUE(QVPacket::parseFromString(cameras, ids, false));
    EXPECT_EQ(ids.ids.capacity(), 100000u);

    // From JSON: an element that fails ends the read, and the list was not sized for the rest.
    JsonValue deep = inOtherServers(JsonValue(JsonValue::objectValue), 200);
    JsonValue json(JsonValue::objectValue);
    json["otherServers"] = JsonValue(JsonValue::arrayValue);
    json["otherServers"].append(std::move(deep));
    for (int i = 0; i < 100000; ++i) json["otherServers"].append(JsonValue(JsonValue::objectValue));
    QVProtoVMSSystemNotify_v2 fromJson;
    EXPECT_FALSE(QVPacket::parseFromJson(json, &fromJson, false));
    EXPECT_EQ(fromJson.otherServers.capacity(), 0u);
}

// Allocations that fail make the call fail with its result and its line; nothing is thrown.
TEST(BoundsMemory, OutOfMemoryFailsTheCall) {
    constexpr size_t kCeiling = 64 * kMiB;
    LogCapture log;
    const auto lastLine = [&log] { return log.lines.empty() ? std::string() : log.lines.back().text; };

    // 8 MiB of empty server records held by value (about 1 KB each): 4 GiB are never asked for.
    std::string servers;
    for (int i = 0; i < 4 * 1024 * 1024; ++i) servers += hexBytes("3A 00");
    {
        AllocationCeiling ceiling(kCeiling);
        QVProtoClientLoginSystemInfo login;
        EXPECT_FALSE(QVPacket::parseFromString(servers, login));
        EXPECT_GT(AllocationCeiling::refused(), 0u);
        EXPECT_EQ(lastLine(), "parseFromPtr failed: QVProtoClientLoginSystemInfo");
        SharedBufferArray array;
        array.push_back(SharedBuffer(servers));
        QVProtoClientLoginSystemInfo fromArray;
        EXPECT_FALSE(QVPacket::parseFromBytesArray(array, 0, servers.size(), fromArray));
        EXPECT_EQ(lastLine(), "parseFromBytesArray failed: QVProtoClientLoginSystemInfo");
    }
    {
        // JSON of device records given as zeros (each reads as an empty record).
        JsonValue json(JsonValue::objectValue);
        json["infos"] = JsonValue(JsonValue::arrayValue);
        for (int i = 0; i < 200000; ++i) json["infos"].append(JsonValue(Public::Base::Value(0)));
        AllocationCeiling ceiling(kCeiling);
        QVProtoDeviceInfos devices;
        EXPECT_FALSE(QVPacket::parseFromJson(json, &devices));
        EXPECT_EQ(lastLine(), "parseFromJson failed: QVProtoDeviceInfos");
    }
    {
        // A text of JSON whose tree does not fit.
        std::string text = "[";
        for (int i = 0; i < 2 * 1024 * 1024; ++i) text += "0,";
        text += "0]";
        AllocationCeiling ceiling(kCeiling);
        JsonValue value;
        EXPECT_FALSE(JsonValue::parse(text, value));
        EXPECT_TRUE(value.isNull());
    }
    {
        // 80 MiB of shared bytes: the wire text does not fit.
        const QVProtoEmailSendRequest big = attachmentList(80);
        const uint64_t size = QVPacket::serializeBytesLen(big);
        AllocationCeiling ceiling(kCeiling);
        EXPECT_EQ(QVPacket::serializeBytesLen(big), size);  // sizing takes no room
        EXPECT_TRUE(QVPacket::serializeAsString(big).empty());
        EXPECT_EQ(lastLine(), "serializeAsString failed: QVProtoEmailSendRequest");
    }
    {
        // A structure made through the registry (1,024 bytes) is null, not an exception.
        AllocationCeiling ceiling(512);
        for (const TypeEntry& type : registeredTypes()) {
            if (std::strcmp(type.name, "QVProtoServerRecvInfo") != 0) continue;
            EXPECT_EQ(type.create(), nullptr);
        }
        EXPECT_EQ(AllocationCeiling::refused(), 1u);
    }
    {
        // Eight attachments of 1 MiB: their JSON values (1.4 MB of Base64 each) fit under the
        // ceiling, the text of all of them does not. The writers give an empty text.
        const QVProtoEmailSendRequest mail = attachmentList(8);
        AllocationCeiling ceiling(4 * kMiB);
        const JsonValue json = QVPacket::serializeAsJson(mail);
        ASSERT_FALSE(json.isNull());
        EXPECT_TRUE(json.toString().empty());
        EXPECT_TRUE(json.toStyledString().empty());
        EXPECT_EQ(json.toStyledString(JsonValue::WriteStyle_Compact).size(), 0u);
        EXPECT_EQ(json.toStyledString(JsonValue::WriteStyle_Styled).size(), 0u);
        EXPECT_GT(AllocationCeiling::refused(), 0u);
    }
    {
        // 200,000 records: the JSON array of their values does not fit.
        QVProtoEmailSendRequest many;
        many.embeded.resize(200000);
        AllocationCeiling ceiling(8 * kMiB);
        EXPECT_TRUE(QVPacket::serializeAsJson(many).isNull());
        EXPECT_EQ(lastLine(), "serializeAsJson failed: QVProtoEmailSendRequest");
    }
}

// A JSON tree deeper than the levels destroyed by recursion is destroyed without memory too.
TEST(BoundsMemory, DeepJsonTreesAreDestroyedWithoutMemory) {
    std::string text;
    for (int i = 0; i < 600; ++i) text += i % 2 == 0 ? "[1,{\"a\":[2,3]},[" : "{\"long member name\":4,\"k\":";
    text += "5";
    for (int i = 599; i >= 0; --i) text += i % 2 == 0 ? "],[6]]" : "}";
    auto tree = std::make_unique<JsonValue>();
    ASSERT_TRUE(JsonValue::parse(text, *tree));
    AllocationCeiling ceiling(16);
    tree.reset();
    EXPECT_GT(AllocationCeiling::refused(), 0u);
}

// The helpers that decode bytes from a peer fail the same way.
TEST(BoundsMemory, OutOfMemoryFailsTheHelpers) {
    LogCapture quiet;
    // A people-count detail with a million counter records.
    std::string counters;
    for (int i = 0; i < 1000000; ++i) counters += hexBytes("12 00");
    // A server announcement listing 100,000 other servers of about 1 KB each.
    std::string servers = hexBytes("0A 00 12 03 0A 01 73");
    for (int i = 0; i < 100000; ++i) servers += hexBytes("2A 07 0A 00 12 03 0A 01 73");
    SharedBuffer compressed;
    ASSERT_TRUE(Public::Base::Compress::encode(SharedBuffer(servers), compressed, Public::Base::Compress::Algorithm_Zlib));
    AllocationCeiling ceiling(8 * kMiB);

    QVEvent event(QVProtoEventTrigger_PeopleCounting, SharedBuffer(counters));
    EXPECT_FALSE(event.parse([](const std::string& t) { return t; }, [](unsigned int) { return std::string(); }));
    EXPECT_EQ(createEventDetail(QVProtoEventTrigger_PeopleCounting, nullptr, SharedBuffer(counters)), nullptr);

    QVServerInfo info;
    EXPECT_FALSE(info.parseBuffer(SharedBuffer(servers)));
    EXPECT_FALSE(info.parseBuffer(compressed));
    EXPECT_GT(AllocationCeiling::refused(), 0u);
}
