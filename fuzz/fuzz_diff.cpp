// Differential: the same bytes parsed by this library and by stock protobuf's classes of the same
// schema (package QuorvelStock.Protocol, reached by name through reflection). Framing as the wire
// fuzzer: the first two bytes pick a type, the rest is the input.
//
// Where both accept, the values agree, seen through each side writing and the other reading back:
// ours' bytes read by stock equal stock's record, and stock's bytes read by us write ours' bytes.
// Where they differ, only in the ways the library decides otherwise than stock; a walk over the
// input finds which of those the input holds, and each is passed over only where it can explain the
// difference seen. Anything else aborts.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>

#include <climits>
#include <memory>
#include <set>

#include "fuzzcommon.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using google::protobuf::UnknownField;
using google::protobuf::UnknownFieldSet;
using google::protobuf::io::CodedInputStream;
using google::protobuf::util::MessageDifferencer;

// What the input holds of the things the two sides treat differently.
struct Traits {
    bool packed = false;          // a repeated number or enumeration in one length-delimited block
    bool packedBad = false;       // such a block whose bytes are no whole values
    bool enumUnknown = false;     // an enumeration value that is not declared
    bool emptyText = false;       // a required text or bytes field present and empty
    bool softEnd = false;         // a record cut short by field number 0, or a stray group end
    bool deep = false;            // records nested deeper than both sides' limit
    bool merged = false;          // a record field (not a list) met more than once in one record
    bool longLength = false;      // a length prefix in more than five bytes (stock takes at most five)
};

constexpr int kDepthLimit = 100;

bool isPackable(const FieldDescriptor* f) {
    return f->is_repeated() && f->cpp_type() != FieldDescriptor::CPPTYPE_STRING &&
           f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE;
}

void checkEnum(const FieldDescriptor* f, uint64_t v, Traits& t) {
    if (f->enum_type()->FindValueByNumber(static_cast<int32_t>(v)) == nullptr) t.enumUnknown = true;
}

// A length prefix as we read it: a varint of up to ten bytes (bits past the 64th dropped) whose value
// is at most INT_MAX.
bool readLength(CodedInputStream& in, int& length, Traits& t) {
    uint64_t v = 0;
    for (int i = 0; i < 10; ++i) {
        uint8_t b;
        if (!in.ReadRaw(&b, 1)) return false;
        v |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if (b < 0x80) {
            if (v > static_cast<uint64_t>(INT_MAX)) return false;
            if (i >= 5) t.longLength = true;
            length = static_cast<int>(v);
            return true;
        }
    }
    return false;
}

// Passes over the value of a field whose tag was read, groups (nested up to the depth limit) through
// their end tag, as we do; false where the value is cut short or malformed.
bool skipField(CodedInputStream& in, uint32_t tag, int depth, Traits& t) {
    switch (tag & 7) {
        case 0: {
            uint64_t v;
            return in.ReadVarint64(&v);
        }
        case 1: return in.Skip(8);
        case 2: {
            int length;
            return readLength(in, length, t) && in.Skip(length);
        }
        case 3:
            if (depth >= kDepthLimit) return false;
            for (;;) {
                uint32_t inner;
                if (!in.ReadVarint32(&inner) || (inner >> 3) == 0) return false;
                if ((inner & 7) == 4) return (inner >> 3) == (tag >> 3);
                if (!skipField(in, inner, depth + 1, t)) return false;
            }
        case 5: return in.Skip(4);
        default: return false;
    }
}

// Reads the input field by field as the schema describes it; stops quietly at malformed bytes (both
// sides then fail alike unless a trait above explains otherwise).
void walk(const Descriptor* d, const std::string& bytes, int depth, Traits& t) {
    if (depth > kDepthLimit - 1) {
        t.deep = true;
        return;
    }
    CodedInputStream in(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    std::set<const FieldDescriptor*> records;
    for (;;) {
        if (in.BytesUntilLimit() == 0) break;
        uint32_t tag;
        if (!in.ReadVarint32(&tag)) return;
        const uint32_t wire = tag & 7;
        if ((tag >> 3) == 0 || wire == 4) {
            t.softEnd = true;
            if ((tag >> 3) == 0) return;
            continue;
        }
        const FieldDescriptor* f = d->FindFieldByNumber(static_cast<int>(tag >> 3));
        if (f == nullptr || wire != 2) {
            if (f != nullptr && wire == 0 && f->cpp_type() == FieldDescriptor::CPPTYPE_ENUM) {
                uint64_t v;
                if (!in.ReadVarint64(&v)) return;
                checkEnum(f, v, t);
                continue;
            }
            if (!skipField(in, tag, depth, t)) return;
            continue;
        }
        std::string body;
        int length;
        if (!readLength(in, length, t) || !in.ReadString(&body, length)) return;
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (!f->is_repeated() && !records.insert(f).second) t.merged = true;
            walk(f->message_type(), body, depth + 1, t);
        } else if (isPackable(f)) {
            t.packed = true;
            if (f->type() == FieldDescriptor::TYPE_FLOAT) {
                if (body.size() % 4 != 0) t.packedBad = true;
            } else {
                CodedInputStream values(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size()));
                uint64_t v;
                while (values.BytesUntilLimit() > 0) {
                    if (!values.ReadVarint64(&v)) {
                        t.packedBad = true;
                        break;
                    }
                    if (f->cpp_type() == FieldDescriptor::CPPTYPE_ENUM) checkEnum(f, v, t);
                }
            }
        } else if (f->is_required() && body.empty()) {
            t.emptyText = true;
        }
    }
}

// Removes the record's own unknown fields that `drop` picks, keeping the order of the rest.
template <class Drop>
void dropUnknown(Message& m, Drop drop) {
    UnknownFieldSet* unknown = m.GetReflection()->MutableUnknownFields(&m);
    UnknownFieldSet kept;
    for (int i = 0; i < unknown->field_count(); ++i)
        if (!drop(unknown->field(i))) kept.AddField(unknown->field(i));
    unknown->Swap(&kept);
}

// Stock's record as we would hold it: every singular field set (we write every known field), nested
// records alike, and no fixed64 or group unknown fields (we pass those over).
void normalize(Message& m) {
    const Descriptor* d = m.GetDescriptor();
    const Reflection* r = m.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->is_repeated()) {
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                for (int k = 0; k < r->FieldSize(m, f); ++k) normalize(*r->MutableRepeatedMessage(&m, f, k));
            continue;
        }
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&m, f, r->GetInt32(m, f)); break;
            case FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&m, f, r->GetUInt32(m, f)); break;
            case FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, r->GetInt64(m, f)); break;
            case FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&m, f, r->GetUInt64(m, f)); break;
            case FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&m, f, r->GetBool(m, f)); break;
            case FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&m, f, r->GetFloat(m, f)); break;
            case FieldDescriptor::CPPTYPE_DOUBLE: r->SetDouble(&m, f, r->GetDouble(m, f)); break;
            case FieldDescriptor::CPPTYPE_STRING: r->SetString(&m, f, r->GetString(m, f)); break;
            case FieldDescriptor::CPPTYPE_ENUM: r->SetEnumValue(&m, f, r->GetEnumValue(m, f)); break;
            case FieldDescriptor::CPPTYPE_MESSAGE: normalize(*r->MutableMessage(&m, f)); break;
        }
    }
    dropUnknown(m, [](const UnknownField& u) {
        return u.type() == UnknownField::TYPE_FIXED64 || u.type() == UnknownField::TYPE_GROUP;
    });
}

// Enumeration fields and the unknown varints at their numbers: where a value is not declared, stock
// moves it to the unknown fields (and keeps the last declared value) while we keep it in the field.
void dropEnums(Message& m) {
    const Descriptor* d = m.GetDescriptor();
    const Reflection* r = m.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_ENUM) {
            r->ClearField(&m, f);
        } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (f->is_repeated())
                for (int k = 0; k < r->FieldSize(m, f); ++k) dropEnums(*r->MutableRepeatedMessage(&m, f, k));
            else if (r->HasField(m, f))
                dropEnums(*r->MutableMessage(&m, f));
        }
    }
    dropUnknown(m, [d](const UnknownField& u) {
        const FieldDescriptor* f = d->FindFieldByNumber(u.number());
        return f != nullptr && f->cpp_type() == FieldDescriptor::CPPTYPE_ENUM;
    });
}

// Floats compare by value, and a NaN equals a NaN: both sides keep the four bytes as they came.
void compareNansAsEqual(MessageDifferencer& differ) {
    static google::protobuf::util::DefaultFieldComparator* const comparator = [] {
        auto* c = new google::protobuf::util::DefaultFieldComparator;
        c->set_treat_nan_as_equal(true);
        return c;
    }();
    differ.set_field_comparator(comparator);
}

std::string describe(const Message& a, const Message& b) {
    MessageDifferencer differ;
    compareNansAsEqual(differ);
    std::string report;
    differ.ReportDifferencesToString(&report);
    differ.Compare(a, b);
    return report.substr(0, 4000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qvfuzz::QVPacket;
    qvfuzz::silenceLog();
    if (size < 2) return 0;
    const qvfuzz::TypeEntry& type = qvfuzz::pickType(data);
    const Descriptor* d = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
        std::string("QuorvelStock.Protocol.") + type.name);
    if (d == nullptr) qvfuzz::fail(type, "no stock class");
    const Message* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(d);
    const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);

    Traits traits;
    walk(d, input, 0, traits);

    qvfuzz::Packet ours(type);
    const bool oursOk = QVPacket::parseFromString(input, *ours, false);
    std::unique_ptr<Message> stock(prototype->New());
    const bool stockWireOk = stock->ParsePartialFromString(input);
    const bool stockOk = stockWireOk && stock->IsInitialized();

    if (oursOk != stockOk) {
        if (oursOk && !stockWireOk) {
            // We end a record at field number 0 and pass over a stray group end; a record nested too
            // deep is passed over as a failed one; a packed block is kept whole as an unknown field,
            // whatever its bytes; a length prefix may take up to ten bytes. Stock refuses all five.
            if (traits.softEnd || traits.deep || traits.packedBad || traits.longLength) return 0;
            qvfuzz::fail(type, "we accept what stock refuses", qvfuzz::hex(input));
        }
        if (oursOk) {
            // Stock refuses a record with a required field missing. A nested record that misses one
            // is passed over by us, and a required enumeration holding an undeclared value is one
            // that stock moves to the unknown fields.
            std::vector<std::string> missing;
            stock->FindInitializationErrors(&missing);
            bool nestedOnly = !missing.empty();
            for (const std::string& path : missing)
                if (path.find('.') == std::string::npos) nestedOnly = false;
            if (nestedOnly || traits.enumUnknown) return 0;
            qvfuzz::fail(type, "we accept a record that stock finds incomplete", stock->InitializationErrorString());
        }
        // We refuse a record whose required text is empty; stock counts it as present. A record
        // field met twice is merged by both sides, but we count its required fields met only
        // where one occurrence holds them all, and stock on the merged record.
        if (traits.emptyText || traits.merged) return 0;
        qvfuzz::fail(type, "stock accepts what we refuse", qvfuzz::hex(input));
    }
    if (!oursOk) return 0;

    // Ours' bytes, read by stock, hold stock's values.
    const std::string ourBytes = QVPacket::serializeAsString(*ours);
    std::unique_ptr<Message> back(prototype->New());
    if (!back->ParsePartialFromString(ourBytes)) qvfuzz::fail(type, "stock cannot read our bytes", qvfuzz::hex(ourBytes));
    normalize(*stock);
    normalize(*back);
    if (traits.enumUnknown) {
        dropEnums(*stock);
        dropEnums(*back);
    }
    MessageDifferencer differ;
    compareNansAsEqual(differ);
    // A list element that we do not take (an empty required text inside) is kept as an unknown field
    // and written before the known fields; a packed block is kept the same way. Stock reads both
    // back into the list, so only the order can differ.
    if (traits.emptyText || traits.packed) differ.set_repeated_field_comparison(MessageDifferencer::AS_SET);
    if (!differ.Compare(*stock, *back))
        qvfuzz::fail(type, "stock reads other values from our bytes", describe(*stock, *back) + qvfuzz::hex(input));

    // Stock's bytes, read by us, write ours' bytes. Stock writes the packed and undeclared values
    // into fields or after them, so those inputs are only compared one way.
    if (traits.enumUnknown || traits.packed || traits.emptyText) return 0;
    std::unique_ptr<Message> original(prototype->New());
    original->ParsePartialFromString(input);
    const std::string stockBytes = original->SerializePartialAsString();
    qvfuzz::Packet fromStock(type);
    if (!QVPacket::parseFromString(stockBytes, *fromStock, false))
        qvfuzz::fail(type, "we cannot read stock's bytes", qvfuzz::hex(stockBytes));
    const std::string again = QVPacket::serializeAsString(*fromStock);
    if (again != ourBytes) qvfuzz::fail(type, "stock's bytes read by us write other bytes", qvfuzz::hex(ourBytes) + "\n" + qvfuzz::hex(again));
    return 0;
}
