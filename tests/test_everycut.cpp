// Every registered type's message, cut at every length: read through a coded stream in every way,
// and read by Replace, into a new structure and into one that held another message.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <memory>
#include <set>
#include <string>

#include "qvprotocol/qvprotocol.h"
#include "packets.h"
#include "recordchecks.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::io::ArrayInputStream;
using google::protobuf::io::CodedInputStream;

namespace {

// Makes every text and bytes value of `m` another, longer one, at every depth.
void otherTexts(Message& m) {
    const google::protobuf::Reflection* r = m.GetReflection();
    for (int i = 0; i < m.GetDescriptor()->field_count(); ++i) {
        const FieldDescriptor* f = m.GetDescriptor()->field(i);
        const int n = f->is_repeated() ? r->FieldSize(m, f) : 1;
        for (int k = 0; k < n; ++k) {
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                otherTexts(f->is_repeated() ? *r->MutableRepeatedMessage(&m, f, k) : *r->MutableMessage(&m, f));
            } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
                const std::string held = "HELD-" + (f->is_repeated() ? r->GetRepeatedString(m, f, k) : r->GetString(m, f)) +
                                         "-BEFORE-THIS-MESSAGE";
                f->is_repeated() ? r->SetRepeatedString(&m, f, k, held) : r->SetString(&m, f, held);
            }
        }
    }
}

// The texts and bytes values of a stock message, its kept length-delimited fields' among them.
void collectTexts(const Message& m, std::set<std::string>& texts) {
    const google::protobuf::Reflection* r = m.GetReflection();
    const google::protobuf::UnknownFieldSet& unknown = r->GetUnknownFields(m);
    for (int i = 0; i < unknown.field_count(); ++i)
        if (unknown.field(i).type() == google::protobuf::UnknownField::TYPE_LENGTH_DELIMITED)
            texts.insert(unknown.field(i).length_delimited());
    for (int i = 0; i < m.GetDescriptor()->field_count(); ++i) {
        const FieldDescriptor* f = m.GetDescriptor()->field(i);
        const int n = f->is_repeated() ? r->FieldSize(m, f) : 1;
        for (int k = 0; k < n; ++k) {
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                collectTexts(f->is_repeated() ? r->GetRepeatedMessage(m, f, k) : r->GetMessage(m, f), texts);
            else if (f->cpp_type() == FieldDescriptor::CPPTYPE_STRING)
                texts.insert(f->is_repeated() ? r->GetRepeatedString(m, f, k) : r->GetString(m, f));
        }
    }
}

// A type's message with every field set and, at its end, a kept field of bytes; and the message a
// structure held before, with other texts.
struct Messages {
    std::unique_ptr<Message> stock;  // for its descriptor
    std::string full;
    std::string held;
    std::set<std::string> texts;  // of both
};

Messages messagesOf(const TypeEntry& type) {
    Messages m;
    m.stock = stockMessage(type.name);
    specialmembers::fillEveryField(*m.stock);
    m.stock->GetReflection()->MutableUnknownFields(m.stock.get())->AddLengthDelimited(61, "kept-bytes-of-field-61");
    m.full = m.stock->SerializeAsString();
    collectTexts(*m.stock, m.texts);
    otherTexts(*m.stock);
    m.held = m.stock->SerializeAsString();
    collectTexts(*m.stock, m.texts);
    m.texts.insert("");
    return m;
}

// The texts that the bytes of a structure hold, as `stock`'s type reads them.
std::set<std::string> textsIn(const std::string& bytes, const Message& stock) {
    std::unique_ptr<Message> read(stock.New());
    std::set<std::string> texts;
    EXPECT_TRUE(read->ParsePartialFromString(bytes));
    collectTexts(*read, texts);
    return texts;
}

// `bytes` read through a coded stream (see readThrough) into a structure that read `before` (null:
// a new one).
StreamEnd readInto(const TypeEntry& type, const std::string& bytes, int block, int limit, const std::string* before) {
    Packet packet(type);
    if (before != nullptr) QVPacket::parseFromString(*before, *packet, false);
    return readThrough(*packet, bytes, block, false, limit);
}

// The cuts are read in shards, which the test runner runs side by side: shard k takes every type's
// cuts at k, k + kShards, and so on.
constexpr int kShards = 16;

class EveryCut : public testing::TestWithParam<int> {};

}  // namespace

// A message cut short, read through a coded stream in any way, gives the array parse's result, holds
// only values that were sent whole (a text, bytes value or kept field that the stream's end cuts is
// left as the array parse leaves it; a record that it cuts is read as far as its bytes go) and
// leaves the stream at the cut: with no limit, with a limit at the cut over a stream that goes on,
// and with a limit past the end.
TEST_P(EveryCut, ThroughCodedStreamsInEveryWay) {
    for (const TypeEntry& type : registeredTypes()) {
        SCOPED_TRACE(type.name);
        const Messages m = messagesOf(type);
        const int size = static_cast<int>(m.full.size());
        for (int cut = GetParam(); cut <= size; cut += kShards) {
            const std::string prefix = m.full.substr(0, static_cast<size_t>(cut));
            for (const std::string* before : {static_cast<const std::string*>(nullptr), &m.held}) {
                const std::string what = "cut at " + std::to_string(cut) + (before ? ", into a held structure" : "");
                // The array parse: over the stream's own array within a limit its buffer holds, and
                // by the entry point.
                const StreamEnd reference = readInto(type, prefix, -1, cut, before);
                ASSERT_EQ(reference.position, cut) << what;
                Packet parsed(type);
                if (before != nullptr) QVPacket::parseFromString(*before, *parsed, false);
                ASSERT_EQ(QVPacket::parseFromString(prefix, *parsed, false), reference.status == ParseStatus::Ok) << what;
                ASSERT_EQ(everyByteOf(*parsed), reference.held) << what << ": " << toHex(reference.held);

                // In blocks, without a limit or past the end, a cut record is read as far as its
                // bytes go, which the array parse does not read: whatever the blocks, the same
                // structure, of whole values only. The stream's own array has its size as its limit.
                const StreamEnd streamed = readInto(type, prefix, 1, -1, before);
                if (streamed.status == ParseStatus::Corrupt) {
                    for (const std::string& text : textsIn(streamed.held, *m.stock))
                        ASSERT_EQ(m.texts.count(text), 1u) << what << ": " << toHex(text) << " was never sent";
                }
                for (int block : {-1, 1, 3, 7, 64})
                    for (int limit : {-1, cut, size + 7}) {
                        const bool atCut = limit == cut;
                        const StreamEnd end = readInto(type, atCut ? m.full : prefix, block, limit, before);
                        const std::string how = what + ", blocks of " + std::to_string(block) + ", limit " +
                                                std::to_string(limit);
                        ASSERT_EQ(end.status, reference.status) << how;
                        ASSERT_EQ(end.position, cut) << how;
                        const bool asArray = atCut || block < 0 || reference.status != ParseStatus::Corrupt;
                        const StreamEnd& same = asArray ? reference : streamed;
                        ASSERT_TRUE(end.held == same.held) << how << ": " << toHex(end.held) << "\n against " << toHex(same.held);
                    }
            }
        }
    }
}

// A Replace of a message cut at every length, and whole, into a new structure, into one that held
// the message and into one that held other texts, leaves what an Add into a new structure does.
TEST_P(EveryCut, ByReplace) {
    for (const TypeEntry& type : registeredTypes()) {
        SCOPED_TRACE(type.name);
        const Messages m = messagesOf(type);
        for (size_t cut = static_cast<size_t>(GetParam()); cut <= m.full.size(); cut += kShards) {
            const std::string prefix = m.full.substr(0, cut);
            Packet added(type);
            const bool addedOk = QVPacket::parseFromString(prefix, *added, false);
            const std::string addedBytes = everyByteOf(*added);
            for (const std::string* before : {static_cast<const std::string*>(nullptr), &m.full, &m.held}) {
                Packet replaced(type);
                if (before != nullptr) QVPacket::parseFromString(*before, *replaced, false);
                const bool ok = QVPacket::parseFromString(prefix, *replaced, false, ParseMode::Replace);
                ASSERT_EQ(ok, addedOk) << "cut at " << cut;
                ASSERT_TRUE(everyByteOf(*replaced) == addedBytes)
                    << "cut at " << cut << ": " << toHex(everyByteOf(*replaced)) << "\n against " << toHex(addedBytes);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryCut, testing::Range(0, kShards));
