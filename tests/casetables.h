#pragma once

// Case tables of the module tests beyond messagetest.h: the hex of a nested record as its holder
// writes it, peer input parsed and written again, JSON input with a check of what was read, and
// JSON round trips.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "qvprotocol/qvpacket.h"
#include "messagetest.h"

// Tag, length and body of a nested record as the record writes itself.
inline std::string nestedHex(const std::string& tagHex, const Quorvel::Protocol::QVPacket& record) {
    const std::string body = Quorvel::Protocol::QVPacket::serializeAsString(record);
    std::string len;
    for (uint64_t n = body.size();; n >>= 7) {
        if (n < 0x80) {
            len += static_cast<char>(n);
            break;
        }
        len += static_cast<char>((n & 0x7F) | 0x80);
    }
    return joinHex({tagHex, toHex(len), toHex(body)});
}

// A check of a record, written against the record's own type.
using RecordCheck = std::function<void(const Quorvel::Protocol::QVPacket&)>;

// checkRecord<T>(check) of messagetest.h makes one.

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

inline void expectInputCases(const std::vector<InputCase>& cases) {
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.blank();
        ASSERT_EQ(Quorvel::Protocol::QVPacket::parseFromString(hexBytes(c.input), *p, false), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(hexOf(*p), normHex(c.reencoded));
        ASSERT_EQ(p->unknownFields.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(p->unknownFields[i].kind, c.kept[i].first) << i;
            EXPECT_EQ(p->unknownFields[i].fieldNumber, c.kept[i].second) << i;
        }
    }
}

// JSON read into a record that the read succeeds on, then a check of the record.
struct JsonInputCase {
    const char* what;
    Factory blank;
    Public::Base::JsonValue json;
    RecordCheck check;  // may be empty
};

inline void expectJsonInputCases(const std::vector<JsonInputCase>& cases) {
    for (const JsonInputCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.blank();
        ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromJson(c.json, p.get(), false));
        if (c.check) c.check(*p);
    }
}

// JSON round trips: the rows of messagetest.h (jsonRoundTrip<T>), run as a table.
inline void expectJsonRoundTrips(const std::vector<JsonRoundTripCase>& cases) {
    for (const JsonRoundTripCase& c : cases) expectJsonRoundTrip(c);
}

// Records built in memory write the case's bytes; the bytes read back into a fresh record, which
// writes them again with nothing left over as unknown fields.
inline void expectEncodeCases(const std::vector<EncodeCase>& cases) {
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr p = c.make();
        const PacketPtr back = c.blank();
        ASSERT_NO_FATAL_FAILURE(expectWireForm(*p, *back, c.hex));
        EXPECT_EQ(Quorvel::Protocol::QVPacket::serializeBytesLen(*p),
                  Quorvel::Protocol::QVPacket::serializeAsString(*p).size());
        EXPECT_TRUE(back->unknownFields.empty());
    }
}

inline void expectEncodings(const std::vector<EncodeCase>& cases) { expectEncodeCases(cases); }

// Each record goes to JSON text and back into a blank record that writes the same bytes; the
// cases' hex is not used.
inline void expectJsonTextRoundTrips(const std::vector<EncodeCase>& cases) {
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr original = c.make();
        const Public::Base::JsonValue json = Quorvel::Protocol::QVPacket::serializeAsJson(*original);
        ASSERT_FALSE(json.isNull());
        Public::Base::JsonValue text;
        ASSERT_TRUE(Public::Base::JsonValue::parse(json.toStyledString(), text));
        const PacketPtr back = c.blank();
        ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromJson(text, back.get(), false));
        EXPECT_EQ(hexOf(*back), hexOf(*original));
    }
}
