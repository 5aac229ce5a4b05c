// Every registered type against stock protobuf's classes of the same schema: a record with every field
// set (lists of two, nested records a few levels deep) travels both ways with the same values, writes
// as many bytes as stock, keeps its JSON keys in declaration order and reads its own JSON back.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>

#include <memory>
#include <string>

#include "qvprotocol/qvprotocol.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

constexpr int kMaxDepth = 3;

// A value per field that differs from the default and from its neighbours; negative numbers take ten
// bytes, texts are never empty (so required texts count as present).
void fillField(Message& m, const FieldDescriptor* f, int depth, int index);

void fill(Message& m, int depth) {
    const Descriptor* d = m.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->is_repeated()) {
            // A record that lists its own type stops growing at the depth limit.
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE && depth >= kMaxDepth) continue;
            fillField(m, f, depth, 0);
            fillField(m, f, depth, 1);
        } else {
            // Always set: we write every known field, so an unset nested record would differ. A record
            // never holds its own type by value, so this ends.
            fillField(m, f, depth, 0);
        }
    }
}

void fillField(Message& m, const FieldDescriptor* f, int depth, int index) {
    const Reflection* r = m.GetReflection();
    const int n = f->number() + 7 * index;
    const bool rep = f->is_repeated();
    switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        rep ? r->AddInt32(&m, f, -n) : r->SetInt32(&m, f, -n);
        break;
    case FieldDescriptor::CPPTYPE_UINT32:
        rep ? r->AddUInt32(&m, f, 300u + n) : r->SetUInt32(&m, f, 300u + n);
        break;
    case FieldDescriptor::CPPTYPE_INT64:
        rep ? r->AddInt64(&m, f, -(int64_t(1) << 40) - n) : r->SetInt64(&m, f, -(int64_t(1) << 40) - n);
        break;
    case FieldDescriptor::CPPTYPE_UINT64:
        rep ? r->AddUInt64(&m, f, (uint64_t(1) << 63) + n) : r->SetUInt64(&m, f, (uint64_t(1) << 63) + n);
        break;
    case FieldDescriptor::CPPTYPE_BOOL:
        rep ? r->AddBool(&m, f, index == 0) : r->SetBool(&m, f, true);
        break;
    case FieldDescriptor::CPPTYPE_FLOAT:
        rep ? r->AddFloat(&m, f, 0.5f + n) : r->SetFloat(&m, f, 0.5f + n);
        break;
    case FieldDescriptor::CPPTYPE_DOUBLE:
        ADD_FAILURE() << f->full_name() << ": double is not a kind of the schema";
        break;
    case FieldDescriptor::CPPTYPE_STRING: {
        std::string v = f->type() == FieldDescriptor::TYPE_BYTES ? std::string("\x00\xff", 2) : std::string("t");
        v += std::to_string(n);
        rep ? r->AddString(&m, f, v) : r->SetString(&m, f, v);
        break;
    }
    case FieldDescriptor::CPPTYPE_ENUM: {
        // The last declared value: a named one, not 0 where the enumeration has more.
        const auto* e = f->enum_type()->value(f->enum_type()->value_count() - 1);
        rep ? r->AddEnum(&m, f, e) : r->SetEnum(&m, f, e);
        break;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE: {
        Message* nested = rep ? r->AddMessage(&m, f) : r->MutableMessage(&m, f);
        fill(*nested, depth + 1);
        break;
    }
    }
}

std::vector<std::string> fieldNames(const Descriptor* d) {
    std::vector<std::string> names;
    for (int i = 0; i < d->field_count(); ++i) names.push_back(d->field(i)->name());
    return names;
}

struct Packet {
    const TypeEntry& type;
    QVPacket* p;
    explicit Packet(const TypeEntry& t) : type(t), p(t.create()) {}
    ~Packet() { type.destroy(p); }
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;
};

}  // namespace

TEST(EveryType, StockReadsOurBytesAndWeReadStocks) {
    for (const TypeEntry& type : registeredTypes()) {
        SCOPED_TRACE(type.name);
        const Descriptor* d = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
            std::string("QuorvelStock.Protocol.") + type.name);
        ASSERT_NE(d, nullptr) << "stock class missing";
        const Message* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(d);
        std::unique_ptr<Message> stock(prototype->New());
        fill(*stock, 0);
        ASSERT_TRUE(stock->IsInitialized());
        const std::string stockBytes = stock->SerializeAsString();

        Packet ours(type);
        ASSERT_TRUE(QVPacket::parseFromString(stockBytes, ours.p, false));
        EXPECT_TRUE(ours.p->unknownFields.empty()) << "a field was not taken";
        const std::string ourBytes = QVPacket::serializeAsString(ours.p);
        ASSERT_EQ(ourBytes.size(), stockBytes.size());
        EXPECT_EQ(QVPacket::serializeBytesLen(ours.p), ourBytes.size());

        std::unique_ptr<Message> back(prototype->New());
        ASSERT_TRUE(back->ParseFromString(ourBytes));
        EXPECT_TRUE(back->GetReflection()->GetUnknownFields(*back).empty());
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*stock, *back));

        const Public::Base::JsonValue json = QVPacket::serializeAsJson(ours.p);
        ASSERT_FALSE(json.isNull());
        EXPECT_EQ(json.memberNames(), fieldNames(d));
        Packet fromJson(type);
        ASSERT_TRUE(QVPacket::parseFromJson(json, fromJson.p, false));
        EXPECT_EQ(toHex(QVPacket::serializeAsString(fromJson.p)), toHex(ourBytes));
    }
}

TEST(EveryType, DefaultRecordsSizeAndWriteAlike) {
    LogCapture log;  // records with required texts are refused, with a line each
    for (const TypeEntry& type : registeredTypes()) {
        SCOPED_TRACE(type.name);
        Packet ours(type);
        const uint64_t size = QVPacket::serializeBytesLen(ours.p);
        const std::string bytes = QVPacket::serializeAsString(ours.p);
        EXPECT_EQ(size, bytes.size());
        if (bytes.empty()) continue;  // a required text left empty: refused on its own
        Packet back(type);
        ASSERT_TRUE(QVPacket::parseFromString(bytes, back.p, false));
        EXPECT_EQ(toHex(QVPacket::serializeAsString(back.p)), toHex(bytes));
    }
}
