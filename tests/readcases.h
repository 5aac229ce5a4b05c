#pragma once

// Case tables of wire and JSON reads and the loops that run them: required fields on the wire,
// kept unknown fields, failed nested records, JSON reads and JSON round trips.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "messagetest.h"

namespace ReadCases {

// Tag, length and body of a length-delimited field, in spaced hex (bodies up to 16383 bytes).
inline std::string lenField(const std::string& tag, const std::string& body) {
    const size_t n = hexBytes(body).size();
    const std::string len = n < 128 ? std::string(1, char(n)) : std::string{char(0x80 | (n & 0x7F)), char(n >> 7)};
    return joinHex({tag, toHex(len), body});
}

// The known fields as the handler writes them, also for a record the entry points would refuse.
inline std::string rawHex(const Quorvel::Protocol::QVPacket& m) {
    const Quorvel::Protocol::QVPacketOBjectBase* handler = Quorvel::Protocol::getQVPacketOBjectBase(&m);
    std::string out(handler->byteSize(m), '\0');
    handler->serializeToArray(m, reinterpret_cast<uint8_t*>(&out[0]));
    return toHex(out);
}

using PacketCheck = std::function<void(const Quorvel::Protocol::QVPacket&)>;

// A check of the record a case read into, as the record's own type.
template <class T, class Check>
PacketCheck checkAs(Check check) {
    return [check](const Quorvel::Protocol::QVPacket& p) { check(static_cast<const T&>(p)); };
}

// ---------------------------------------------------------------------------------------------
// Bytes read into a fresh record, with the entry point's log line when the read fails.

struct ParseCase {
    const char* what;
    Factory blank;
    std::string input;
    bool ok;
    std::string reencoded;  // when ok
    std::string missing;    // when not ok: the check's text; empty when the read itself fails
};

inline void runParseCase(const ParseCase& c) {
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

// ---------------------------------------------------------------------------------------------
// Bytes with fields the record does not read: kept in arrival order and written back first.

struct UnknownCase {
    const char* what;
    Factory blank;
    std::string input;
    std::vector<std::pair<int32_t, int32_t>> kept;  // (kind, fieldNumber) in arrival order
    std::string reencoded;
};

inline void runUnknownCase(const UnknownCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromString(hexBytes(c.input), *p, false));
    ASSERT_EQ(p->unknownFields.size(), c.kept.size());
    for (size_t i = 0; i < c.kept.size(); ++i) {
        EXPECT_EQ(p->unknownFields[i].kind, c.kept[i].first) << i;
        EXPECT_EQ(p->unknownFields[i].fieldNumber, c.kept[i].second) << i;
    }
    EXPECT_EQ(hexOf(*p), normHex(c.reencoded));
}

// ---------------------------------------------------------------------------------------------
// Bytes with a nested record or list element that fails: what follows it is still read, and a
// failed list element is kept as a length-delimited unknown field under its own number.

struct FailedNestedCase {
    const char* what;
    Factory blank;
    std::string input;
    bool ok;                                // a required record that failed fails the parse
    std::vector<std::pair<int32_t, std::string>> kept;  // (fieldNumber, bytes) of failed elements, in order
    PacketCheck check;
};

inline void runFailedNestedCase(const FailedNestedCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    EXPECT_EQ(Quorvel::Protocol::QVPacket::parseFromString(hexBytes(c.input), *p, false), c.ok);
    c.check(*p);
    ASSERT_EQ(p->unknownFields.size(), c.kept.size());
    for (size_t i = 0; i < c.kept.size(); ++i) {
        EXPECT_EQ(p->unknownFields[i].kind, 2) << i;
        EXPECT_EQ(p->unknownFields[i].fieldNumber, c.kept[i].first) << i;
        EXPECT_EQ(toHex(p->unknownFields[i].bytesValue), normHex(c.kept[i].second)) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// JSON read into a record, with the check's log line when a required text stays empty.

struct JsonReadCase {
    const char* what;
    Factory blank;
    Public::Base::JsonValue json;
    bool ok;
    std::string missing;  // when not ok
    PacketCheck check;    // may be empty
};

inline void runJsonReadCase(const JsonReadCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    LogCapture cap;
    EXPECT_EQ(Quorvel::Protocol::QVPacket::parseFromJson(c.json, p.get(), true), c.ok);
    if (!c.ok) {
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", p->typeName(), c.missing)));
    }
    if (c.check) c.check(*p);
}

// ---------------------------------------------------------------------------------------------
// A record filled in memory whose JSON reads back into a blank one writing the same bytes.

struct RoundTripCase {
    Factory make;
    Factory blank;
};

template <class T, class Fill>
RoundTripCase roundTrip(Fill fill) {
    return {built<T>(fill), fresh<T>()};
}

inline void runRoundTripCase(const RoundTripCase& c) {
    const PacketPtr original = c.make();
    SCOPED_TRACE(original->typeName());
    const Public::Base::JsonValue json = jsonOf(*original);
    ASSERT_FALSE(json.isNull());
    const PacketPtr back = c.blank();
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromJson(json, back.get(), false));
    EXPECT_EQ(hexOf(*back), hexOf(*original));
}

// ---------------------------------------------------------------------------------------------
// Records built in memory: their bytes, read back into a fresh record that writes them again.

inline void runEncodeCase(const EncodeCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.make();
    const PacketPtr back = c.blank();
    ASSERT_NO_FATAL_FAILURE(expectWireForm(*p, *back, c.hex));
    EXPECT_EQ(Quorvel::Protocol::QVPacket::serializeBytesLen(*p), Quorvel::Protocol::QVPacket::serializeAsString(*p).size());
    EXPECT_TRUE(back->unknownFields.empty());
}

// Records in memory: the missing-field text, and the refusal of every serializer when it is not empty.
inline void runRequiredCase(const RequiredCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.make();
    LogCapture cap;
    expectRefusedOnlyWhenMissing(*p, c.missing);
    if (!c.missing.empty()) {
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Serialize", p->typeName(), c.missing)));
    }
}

// No captured log line shows any of the texts.
inline void expectNoLineShows(const LogCapture& cap, std::initializer_list<std::string> secrets) {
    for (const auto& line : cap.lines)
        for (const std::string& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

}  // namespace ReadCases
