#pragma once

// Helpers shared by the message-module tests: hex forms of records, parse probes, JSON keys and
// objects, log lines, record factories and the case tables built from them.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "Base/Printer.h"
#include "Base/Value.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "testutil.h"

// ---------------------------------------------------------------------------------------------
// Hex.

// The ten-byte varint of -1 (any negative 32-bit value or a 64-bit one with the top bit set).
inline const std::string kMinusOne = "FF FF FF FF FF FF FF FF FF 01";
// The five-byte varint of 4294967295.
inline const std::string kMaxUint32 = "FF FF FF FF 0F";

// Joins pieces of spaced hex with single spaces; empty pieces are left out.
inline std::string joinHex(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += " ";
        out += p;
    }
    return out;
}

// Spaced hex as toHex writes it (upper case, single spaces).
inline std::string normHex(const std::string& hex) { return toHex(hexBytes(hex)); }

template <class T>
std::string hexOf(const T& m) {
    return toHex(Quorvel::Protocol::QVPacket::serializeAsString(m));
}

// Parses the bytes into a fresh record and writes it again.
template <class T>
std::string reencodeHex(const std::string& bytes) {
    T m;
    if (!Quorvel::Protocol::QVPacket::parseFromString(bytes, m, false)) return "parse failed";
    return hexOf(m);
}

template <class T>
bool parsesHex(const std::string& hex) {
    T m;
    return Quorvel::Protocol::QVPacket::parseFromString(hexBytes(hex), m, false);
}

template <class T>
bool parsesJson(const Public::Base::JsonValue& json) {
    T m;
    return Quorvel::Protocol::QVPacket::parseFromJson(json, &m, false);
}

inline Quorvel::Protocol::QVProtoCameraId cam(uint64_t device, uint32_t channel) {
    Quorvel::Protocol::QVProtoCameraId id;
    id.deviceId = device;
    id.channelId = channel;
    return id;
}

// ---------------------------------------------------------------------------------------------
// JSON.

// `inner` wrapped `levels` times as the only element of a member "otherServers" (announcements of
// servers holding one another).
inline Public::Base::JsonValue inOtherServers(Public::Base::JsonValue inner, int levels) {
    for (int i = 0; i < levels; ++i) {
        Public::Base::JsonValue parent(Public::Base::JsonValue::objectValue);
        parent["otherServers"] = Public::Base::JsonValue(Public::Base::JsonValue::arrayValue);
        parent["otherServers"].append(std::move(inner));
        inner = std::move(parent);
    }
    return inner;
}

inline std::vector<std::string> keysOf(const Public::Base::JsonValue& json) {
    auto names = json.memberNames();
    return std::vector<std::string>(names.begin(), names.end());
}

inline bool hasKey(const Public::Base::JsonValue& json, const std::string& key) {
    for (const auto& name : json.memberNames()) {
        if (name == key) return true;
    }
    return false;
}

inline int typeOf(const Public::Base::JsonValue& json) { return static_cast<int>(json.type()); }

// JSON text -> value; the text itself must be well formed.
inline Public::Base::JsonValue parseJson(const std::string& text) {
    Public::Base::JsonValue json;
    EXPECT_TRUE(Public::Base::JsonValue::parse(text, json)) << text;
    return json;
}

// An object of the given members, in that order.
inline Public::Base::JsonValue jsonObject(
    std::initializer_list<std::pair<const char*, Public::Base::JsonValue>> members = {}) {
    Public::Base::JsonValue json(Public::Base::JsonValue::objectValue);
    for (const auto& m : members) json[m.first] = m.second;
    return json;
}

inline Public::Base::JsonValue jsonArray(std::initializer_list<Public::Base::JsonValue> items = {}) {
    Public::Base::JsonValue json(Public::Base::JsonValue::arrayValue);
    for (const auto& item : items) json.append(item);
    return json;
}

inline Public::Base::Value text(const char* s) { return Public::Base::Value(std::string(s)); }

inline Public::Base::JsonValue jsonOf(const Quorvel::Protocol::QVPacket& m) {
    return Quorvel::Protocol::QVPacket::serializeAsJson(m);
}

// The keys of an object, in the order written.
inline void expectKeys(const Public::Base::JsonValue& json, const std::vector<std::string>& keys) {
    ASSERT_EQ(typeOf(json), 6);
    EXPECT_EQ(keysOf(json), keys);
}

struct KeysCase {
    std::string what;
    Public::Base::JsonValue json;
    std::vector<std::string> keys;
};

// ---------------------------------------------------------------------------------------------
// Log lines.

inline bool hasLine(const LogCapture& cap, const std::string& text) {
    for (const auto& line : cap.lines) {
        if (line.text == text) return true;
    }
    return false;
}

inline bool hasWarning(const LogCapture& cap, const std::string& text) {
    for (const auto& line : cap.lines) {
        if (line.text == text && line.level == Public::Base::LOG_Level_WARN) return true;
    }
    return false;
}

inline bool hasLineContaining(const LogCapture& cap, const std::string& text) {
    for (const auto& line : cap.lines) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

// The line of a refused serialize ("Serialize") or of a parse that left required texts empty ("Parse").
inline std::string checkFailedText(const std::string& verb, const std::string& type, const std::string& missing) {
    return "CHECK failed: Can't " + verb + " message of type \"" + type +
           "\" because it is missing required fields: " + missing;
}

// ---------------------------------------------------------------------------------------------
// Record factories. Structures have no virtual destructor: shared_ptr keeps the concrete deleter.

using PacketPtr = std::shared_ptr<Quorvel::Protocol::QVPacket>;
using Factory = std::function<PacketPtr()>;

// A default record.
template <class T>
Factory fresh() {
    return [] { return PacketPtr(std::make_shared<T>()); };
}

// A default record, then `fill(record)`.
template <class T, class Fill>
Factory built(Fill fill) {
    return [fill] {
        auto p = std::make_shared<T>();
        fill(*p);
        return PacketPtr(p);
    };
}

// Copies of `record`.
template <class T>
Factory copyOf(const T& record) {
    return [record] { return PacketPtr(std::make_shared<T>(record)); };
}

// The record's missing-field text as its handler gives it.
inline std::string missingFieldsOf(const Quorvel::Protocol::QVPacket& m) {
    const Quorvel::Protocol::QVPacketOBjectBase* handler = Quorvel::Protocol::getQVPacketOBjectBase(&m);
    return handler ? handler->missingRequiredFields(m) : std::string("<no handler>");
}

// The record's name, its hash and its handler.
inline void expectRegisteredAs(const Quorvel::Protocol::QVPacket& m, const std::string& name) {
    EXPECT_STREQ(m.typeName(), name.c_str());
    EXPECT_EQ(m.typeHash(), Quorvel::Protocol::typeNameHash(name.c_str()));
    EXPECT_NE(Quorvel::Protocol::getQVPacketOBjectBase(&m), nullptr);
}

struct TypeCase {
    std::string name;
    Factory make;
};

// ---------------------------------------------------------------------------------------------
// Wire form of records built in memory, and the same bytes parsed back and written again.

struct EncodeCase {
    std::string what;
    Factory make;
    Factory blank;
    std::string hex;
};

// A record at hand.
template <class T>
EncodeCase enc(const std::string& what, const T& record, const std::string& hex) {
    return {what, copyOf(record), fresh<T>(), hex};
}

// A default record, then `fill(record)`.
template <class T, class Fill, class = decltype(std::declval<Fill&>()(std::declval<T&>()))>
EncodeCase enc(const std::string& what, Fill fill, const std::string& hex) {
    return {what, built<T>(fill), fresh<T>(), hex};
}

// A default record.
template <class T>
EncodeCase enc(const std::string& what, const std::string& hex) {
    return {what, fresh<T>(), fresh<T>(), hex};
}

// `m` writes `hex`; the bytes read into `back`, which writes them again.
inline void expectWireForm(const Quorvel::Protocol::QVPacket& m, Quorvel::Protocol::QVPacket& back,
                           const std::string& hex) {
    const std::string bytes = Quorvel::Protocol::QVPacket::serializeAsString(m);
    EXPECT_EQ(toHex(bytes), normHex(hex));
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromString(bytes, back, false));
    EXPECT_EQ(hexOf(back), toHex(bytes));
}

// ---------------------------------------------------------------------------------------------
// Required fields.

struct RequiredCase {
    std::string what;
    Factory make;
    std::string missing;  // empty: the record is complete
};

// The missing-field text; an incomplete record gives no bytes, no size and no JSON, a complete one all three.
inline void expectRefusedOnlyWhenMissing(const Quorvel::Protocol::QVPacket& m, const std::string& missing) {
    EXPECT_EQ(missingFieldsOf(m), missing);
    const bool refused = !missing.empty();
    EXPECT_EQ(Quorvel::Protocol::QVPacket::serializeAsString(m).empty(), refused);
    EXPECT_EQ(Quorvel::Protocol::QVPacket::serializeBytesLen(m) == 0, refused);
    EXPECT_EQ(Quorvel::Protocol::QVPacket::serializeAsJson(m).isNull(), refused);
}

// Whether a parse of the input succeeds, for input tables of several record types.
struct WireParseCase {
    std::string what;
    bool (*parse)(const std::string&);
    std::string hex;
    bool ok;
};

struct JsonParseCase {
    std::string what;
    bool (*parse)(const Public::Base::JsonValue&);
    const Public::Base::JsonValue& json;
    bool ok;
};

// Bytes parsed into a fresh record and written again.
struct ReencodeCase {
    std::string what;
    std::string (*reencode)(const std::string&);
    std::string input;
    std::string output;
};

// ---------------------------------------------------------------------------------------------
// Hex of fields and records as their handlers write them.

// A varint in spaced hex.
inline std::string varintHex(uint64_t n) {
    std::string bytes;
    for (;; n >>= 7) {
        if (n < 0x80) {
            bytes += static_cast<char>(n);
            break;
        }
        bytes += static_cast<char>((n & 0x7F) | 0x80);
    }
    return toHex(bytes);
}

// Tag, length and body of a length-delimited field, in spaced hex.
inline std::string lenField(const std::string& tag, const std::string& body) {
    return joinHex({tag, varintHex(hexBytes(body).size()), body});
}

// Tag, length and body of a nested record as the record writes itself.
inline std::string nestedHex(const std::string& tagHex, const Quorvel::Protocol::QVPacket& record) {
    return lenField(tagHex, toHex(Quorvel::Protocol::QVPacket::serializeAsString(record)));
}

// The known fields as the handler writes them, also for a record the entry points would refuse.
inline std::string rawBytes(const Quorvel::Protocol::QVPacket& m) {
    const Quorvel::Protocol::QVPacketOBjectBase* handler = Quorvel::Protocol::getQVPacketOBjectBase(&m);
    std::string out(handler->byteSize(m), '\0');
    handler->serializeToArray(m, reinterpret_cast<uint8_t*>(&out[0]));
    return out;
}

inline std::string rawHex(const Quorvel::Protocol::QVPacket& m) { return toHex(rawBytes(m)); }

// No captured log line shows any of the texts.
inline void expectNoLineShows(const LogCapture& cap, std::initializer_list<std::string> secrets) {
    for (const auto& line : cap.lines)
        for (const std::string& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

// ---------------------------------------------------------------------------------------------
// Case-table rows, expectCase for one row of each kind and expectCases for a table of them.

// A check of the record a case read into, as the record's own type.
using RecordCheck = std::function<void(const Quorvel::Protocol::QVPacket&)>;

template <class T, class Check>
RecordCheck checkRecord(Check check) {
    return [check](const Quorvel::Protocol::QVPacket& p) { check(static_cast<const T&>(p)); };
}

// The record writes `hex`, which reads back into a blank record and gives the same bytes, with
// nothing left over as unknown fields; the size entry point agrees.
inline void expectCase(const EncodeCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.make();
    const PacketPtr back = c.blank();
    ASSERT_NO_FATAL_FAILURE(expectWireForm(*p, *back, c.hex));
    EXPECT_EQ(Quorvel::Protocol::QVPacket::serializeBytesLen(*p), Quorvel::Protocol::QVPacket::serializeAsString(*p).size());
    EXPECT_TRUE(back->unknownFields.empty());
}

inline void expectCase(const WireParseCase& c) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.parse(c.hex), c.ok);
}

inline void expectCase(const ReencodeCase& c) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.reencode(hexBytes(c.input)), normHex(c.output));
}

inline void expectCase(const KeysCase& c) {
    SCOPED_TRACE(c.what);
    expectKeys(c.json, c.keys);
}

// The missing-field text, and the refusal of every serializer with its log line when it is not empty.
inline void expectCase(const RequiredCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.make();
    LogCapture cap;
    expectRefusedOnlyWhenMissing(*p, c.missing);
    if (!c.missing.empty()) {
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Serialize", p->typeName(), c.missing)));
    }
}

// Bytes read into a blank record with logging on.
struct ParseOutcomeCase {
    const char* what;
    Factory blank;
    std::string input;
    bool ok;
    std::string reencoded;  // when ok
    std::string missing;    // when not ok: the check's text; empty when the loop itself fails
};

inline void expectCase(const ParseOutcomeCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    LogCapture cap;
    EXPECT_EQ(Quorvel::Protocol::QVPacket::parseFromString(hexBytes(c.input), *p, true), c.ok);
    if (c.ok) {
        EXPECT_EQ(hexOf(*p), normHex(c.reencoded));
    } else if (c.missing.empty()) {
        EXPECT_TRUE(hasWarning(cap, std::string("parseFromPtr failed: ") + p->typeName()));
    } else {
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", p->typeName(), c.missing)));
    }
}

// The record's unknown fields: (kind, fieldNumber) in arrival order.
inline void expectKept(const Quorvel::Protocol::QVPacket& p, const std::vector<std::pair<int32_t, int32_t>>& kept) {
    ASSERT_EQ(p.unknownFields.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(p.unknownFields[i].kind, kept[i].first) << i;
        EXPECT_EQ(p.unknownFields[i].fieldNumber, kept[i].second) << i;
    }
}

// Bytes parsed into a fresh record: whether the parse succeeds and, when it does, what the record
// writes again and which unknown fields it kept.
struct InputCase {
    const char* what;
    Factory blank;
    std::string input;
    bool ok;
    std::string reencoded;                          // when ok
    std::vector<std::pair<int32_t, int32_t>> kept;  // (kind, fieldNumber) in arrival order
};

inline void expectCase(const InputCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    ASSERT_EQ(Quorvel::Protocol::QVPacket::parseFromString(hexBytes(c.input), *p, false), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(hexOf(*p), normHex(c.reencoded));
    expectKept(*p, c.kept);
}

// Fields a record does not take are kept in arrival order and written back first.
struct KeptFieldsCase {
    const char* what;
    Factory blank;
    std::string input;
    std::vector<std::pair<int32_t, int32_t>> kept;  // (kind, fieldNumber) in arrival order
    std::string reencoded;
};

inline void expectCase(const KeptFieldsCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromString(hexBytes(c.input), *p, false));
    ASSERT_NO_FATAL_FAILURE(expectKept(*p, c.kept));
    EXPECT_EQ(hexOf(*p), normHex(c.reencoded));
}

// List elements that fail to parse: not appended, their bytes kept as length-delimited unknown
// fields of the list's number, and reading goes on after them.
struct KeptElementsCase {
    const char* what;
    Factory blank;
    std::string input;
    std::vector<std::string> keptElements;  // bytes of the failed elements, in order
    RecordCheck check;
    std::string reencoded{};  // empty: not compared
    int32_t listNumber = 1;
};

inline void expectCase(const KeptElementsCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromString(hexBytes(c.input), *p, false));
    c.check(*p);
    ASSERT_EQ(p->unknownFields.size(), c.keptElements.size());
    for (size_t i = 0; i < c.keptElements.size(); ++i) {
        EXPECT_EQ(p->unknownFields[i].kind, 2) << i;
        EXPECT_EQ(p->unknownFields[i].fieldNumber, c.listNumber) << i;
        EXPECT_EQ(toHex(p->unknownFields[i].bytesValue), normHex(c.keptElements[i])) << i;
    }
    if (!c.reencoded.empty()) {
        EXPECT_EQ(hexOf(*p), normHex(c.reencoded));
    }
}

// Bytes read into a fresh record: the read succeeds, the record holds what `check` expects and
// writes `reencoded` (kept fields first).
struct ReadBackCase {
    const char* what;
    Factory blank;
    std::string input;
    RecordCheck check;
    std::string reencoded;
};

inline void expectCase(const ReadBackCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromString(hexBytes(c.input), *p, false));
    if (c.check) c.check(*p);
    EXPECT_EQ(hexOf(*p), normHex(c.reencoded));
}

// JSON read into a blank record with logging on, then the required check of the entry point.
struct JsonReadOutcomeCase {
    std::string what;
    Factory blank;
    Public::Base::JsonValue json;
    bool ok;
    std::string missing;  // when not ok
    RecordCheck check;    // may be empty
};

inline void expectCase(const JsonReadOutcomeCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    LogCapture cap;
    EXPECT_EQ(Quorvel::Protocol::QVPacket::parseFromJson(c.json, p.get(), true), c.ok);
    if (!c.ok) {
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", p->typeName(), c.missing)));
    }
    if (c.check) c.check(*p);
}

// JSON read into a record that the read succeeds on, then a check of the record.
struct JsonInputCase {
    const char* what;
    Factory blank;
    Public::Base::JsonValue json;
    RecordCheck check;  // may be empty
};

inline void expectCase(const JsonInputCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromJson(c.json, p.get(), false));
    if (c.check) c.check(*p);
}

// A record filled in memory, and a blank one of its type to read the record's JSON into.
struct JsonRoundTripCase {
    std::string what;
    Factory make;
    Factory blank;
};

// A default record, then `fill(record)`.
template <class T, class Fill, class = decltype(std::declval<Fill&>()(std::declval<T&>()))>
JsonRoundTripCase jsonRoundTrip(const std::string& what, Fill fill) {
    return {what, built<T>(fill), fresh<T>()};
}

// A record at hand.
template <class T>
JsonRoundTripCase jsonRoundTrip(const std::string& what, const T& record) {
    return {what, copyOf(record), fresh<T>()};
}

// The record's JSON, as it is or as text parsed again, reads back into the blank one: the same
// wire bytes afterwards.
inline void expectJsonReadsBack(const std::string& what, const Factory& make, const Factory& blank, bool asText) {
    SCOPED_TRACE(what);
    const PacketPtr original = make();
    Public::Base::JsonValue json = Quorvel::Protocol::QVPacket::serializeAsJson(*original);
    ASSERT_FALSE(json.isNull());
    if (asText) {
        Public::Base::JsonValue text;
        ASSERT_TRUE(Public::Base::JsonValue::parse(json.toStyledString(), text));
        json = text;
    }
    const PacketPtr back = blank();
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromJson(json, back.get(), false));
    EXPECT_EQ(hexOf(*back), hexOf(*original));
}

inline void expectCase(const JsonRoundTripCase& c) { expectJsonReadsBack(c.what, c.make, c.blank, false); }

// Each record goes to JSON text and back into a blank record that writes the same bytes; the
// cases' hex is not used.
inline void expectJsonTextRoundTrips(const std::vector<EncodeCase>& cases) {
    for (const EncodeCase& c : cases) expectJsonReadsBack(c.what, c.make, c.blank, true);
}

// Runs expectCase on every row of a table.
template <class Cases>
void expectCases(const Cases& cases) {
    for (const auto& c : cases) expectCase(c);
}
