#pragma once

// Checks that serve every message module: copy, move and assignment of generated records, and
// secrets that never reach a log line.
//
// Special members are checked on records whose every field is set: stock protobuf's classes of the
// same schema fill them through reflection (every scalar set, every list two elements long, every
// record, nested ones and list elements included, with a kept unknown field).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include "messagetest.h"
#include "qvprotocol/qvpacket.h"
#include "recordcodec.h"
#include "testutil.h"

namespace specialmembers {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// A field number that none of the records declares: the kept unknown field of every record.
constexpr int kUnknownNumber = 60;

// One value per field, told apart by the field number; lists get a second value beside it.
inline void setValue(Message& m, const FieldDescriptor* f, int serial, int depth);

// Lists of records are filled only near the top, so that a record listing its own type ends.
inline void fillEveryField(Message& m, int depth = 0) {
    const Reflection* r = m.GetReflection();
    r->MutableUnknownFields(&m)->AddVarint(kUnknownNumber, 7);
    for (int i = 0; i < m.GetDescriptor()->field_count(); ++i) {
        const FieldDescriptor* f = m.GetDescriptor()->field(i);
        if (!f->is_repeated()) {
            setValue(m, f, 0, depth);
        } else if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE || depth < 2) {
            setValue(m, f, 0, depth);
            setValue(m, f, 1, depth);
        }
    }
}

inline void setValue(Message& m, const FieldDescriptor* f, int serial, int depth) {
    const Reflection* r = m.GetReflection();
    const int n = f->number() + 100 * serial;
    const bool list = f->is_repeated();
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            list ? r->AddInt32(&m, f, -n) : r->SetInt32(&m, f, -n);
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            list ? r->AddUInt32(&m, f, 70000u + n) : r->SetUInt32(&m, f, 70000u + n);
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            list ? r->AddInt64(&m, f, -(int64_t(1) << 40) - n) : r->SetInt64(&m, f, -(int64_t(1) << 40) - n);
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            list ? r->AddUInt64(&m, f, (uint64_t(1) << 63) + n) : r->SetUInt64(&m, f, (uint64_t(1) << 63) + n);
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            list ? r->AddBool(&m, f, serial == 0) : r->SetBool(&m, f, true);
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            list ? r->AddFloat(&m, f, 0.5f + n) : r->SetFloat(&m, f, 0.5f + n);
            break;
        case FieldDescriptor::CPPTYPE_ENUM: {
            // Stock enumerations are closed: the last declared value.
            const auto* value = f->enum_type()->value(f->enum_type()->value_count() - 1);
            list ? r->AddEnum(&m, f, value) : r->SetEnum(&m, f, value);
            break;
        }
        case FieldDescriptor::CPPTYPE_STRING: {
            const std::string text = f->type() == FieldDescriptor::TYPE_BYTES
                                         ? std::string("\0\xff", 2) + std::to_string(n)
                                         : f->name() + std::to_string(n);
            list ? r->AddString(&m, f, text) : r->SetString(&m, f, text);
            break;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE:
            fillEveryField(list ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), depth + 1);
            break;
        default:
            break;
    }
}

// What a move leaves in its source: no kept fields, empty texts and lists, numbers, flags and
// bytes as they were, nested records left the same way.
inline void leaveAsMovedFrom(Message& m) {
    const Reflection* r = m.GetReflection();
    r->MutableUnknownFields(&m)->Clear();
    for (int i = 0; i < m.GetDescriptor()->field_count(); ++i) {
        const FieldDescriptor* f = m.GetDescriptor()->field(i);
        if (f->is_repeated() || f->type() == FieldDescriptor::TYPE_STRING)
            r->ClearField(&m, f);
        else if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            leaveAsMovedFrom(*r->MutableMessage(&m, f));
    }
}

// Our record read from stock's bytes; records left without a required text still read whole.
template <class T>
T readStock(const Message& stock) {
    T record;
    decode(stock.SerializePartialAsString(), record);
    return record;
}

template <class T, class Stock>
void expectMemberwiseSpecialMembers() {
    Stock stock;
    fillEveryField(stock);
    const T full = readStock<T>(stock);
    ASSERT_FALSE(full.unknownFields.empty());
    const std::string all = encode(full);
    leaveAsMovedFrom(stock);
    const std::string left = encode(readStock<T>(stock));
    ASSERT_NE(left, all);

    {
        T copy(full);
        EXPECT_EQ(encode(copy), all) << "copy";
        EXPECT_EQ(encode(full), all) << "copy source";
    }
    {
        T target = readStock<T>(stock);  // other contents first: nothing of them stays
        target = full;
        EXPECT_EQ(encode(target), all) << "copy assignment";
    }
    {
        T self(full);
        const T& same = self;
        self = same;
        EXPECT_EQ(encode(self), all) << "copy assignment to itself";
    }
    {
        T self(full);
        T& same = self;
        self = std::move(same);
        EXPECT_EQ(encode(self), all) << "move assignment to itself";
    }
    {
        T source(full);
        T moved(std::move(source));
        EXPECT_EQ(encode(moved), all) << "move";
        EXPECT_EQ(encode(source), left) << "move source";
    }
    {
        T source(full);
        T target = readStock<T>(stock);
        target = std::move(source);
        EXPECT_EQ(encode(target), all) << "move assignment";
        EXPECT_EQ(encode(source), left) << "move assignment source";
    }
}

// Registered under the hash of its name, and copied, moved and assigned member by member.
template <class T, class Stock>
void expectRegisteredAndMemberwise(const char* name) {
    const T record;
    EXPECT_STREQ(record.typeName(), name);
    EXPECT_EQ(record.typeHash(), Quorvel::Protocol::typeNameHash(name));
    EXPECT_NE(Quorvel::Protocol::getQVPacketOBjectBase(&record), nullptr);
    expectMemberwiseSpecialMembers<T, Stock>();
}

// One type of a module's table.
struct TypeCheck {
    const char* name;
    void (*check)(const char* name);
};

}  // namespace specialmembers

// A row of a module's type table; `Stock` names the namespace of stock protobuf's classes.
#define QV_TYPE_CHECK(Type) \
    specialmembers::TypeCheck { #Type, &specialmembers::expectRegisteredAndMemberwise<Quorvel::Protocol::Type, Stock::Type> }

template <size_t N>
void expectEveryTypeChecked(const specialmembers::TypeCheck (&types)[N]) {
    for (const specialmembers::TypeCheck& t : types) {
        SCOPED_TRACE(t.name);
        t.check(t.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Secrets.

// A record holding a secret: it lacks a required field or has none, so that the entry points
// refuse it or its cut bytes.
struct SecretCase {
    std::string what;
    Factory make;
    Factory blank;
    std::string secret;
};

template <class T>
SecretCase secretIn(const std::string& what, const T& record, const std::string& secret) {
    return {what, copyOf(record), fresh<T>(), secret};
}

// Every failing road of the entry points (parses of every cut of the record's bytes, its
// serialization, a JSON read refused by the required check) logs, and no line shows the secret.
template <size_t N>
void expectSecretsNeverLogged(const SecretCase (&cases)[N]) {
    using Quorvel::Protocol::QVPacket;
    for (const SecretCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr record = c.make();
        const Quorvel::Protocol::QVPacketOBjectBase* handler = Quorvel::Protocol::getQVPacketOBjectBase(record.get());
        ASSERT_NE(handler, nullptr);
        const std::string bytes = rawBytes(*record);
        ASSERT_NE(bytes.find(c.secret), std::string::npos);
        LogCapture cap;
        for (size_t cut = 0; cut <= bytes.size(); ++cut) QVPacket::parseFromString(bytes.substr(0, cut), *c.blank(), true);
        QVPacket::serializeAsString(*record);
        QVPacket::serializeAsJson(*record);
        QVPacket::parseFromJson(handler->toJson(*record), c.blank().get(), true);
        EXPECT_FALSE(cap.lines.empty());
        expectNoLineShows(cap, {c.secret});
    }
}
