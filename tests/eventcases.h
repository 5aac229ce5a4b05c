#pragma once

// One check per kind of case-table row, and the loop that runs a table of them; JSON read and
// round-trip rows.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Base/JsonValue.h"
#include "qvprotocol/qvpacket.h"
#include "messagetest.h"

namespace eventcases {

// A check of the record a row read into, as the record's own type.
template <class T, class Check>
std::function<void(const Quorvel::Protocol::QVPacket&)> checkAs(Check check) {
    return [check](const Quorvel::Protocol::QVPacket& p) { check(static_cast<const T&>(p)); };
}

// JSON read into a blank record: the result, the logged missing-field text when it fails, then a check.
struct JsonReadCase {
    std::string what;
    Factory blank;
    Public::Base::JsonValue json;
    bool ok;
    std::string missing;  // when not ok
    std::function<void(const Quorvel::Protocol::QVPacket&)> check;
};

// A record filled in memory, and a blank one of its type to read the record's JSON into.
struct RoundTripCase {
    std::string what;
    Factory make;
    Factory blank;
};

template <class T, class Fill>
RoundTripCase roundTrip(const std::string& what, Fill fill) {
    return {what, built<T>(fill), fresh<T>()};
}

template <class T>
RoundTripCase roundTripOf(const std::string& what, const T& record) {
    return {what, copyOf(record), fresh<T>()};
}

inline void expectCase(const EncodeCase& c) {
    SCOPED_TRACE(c.what);
    expectWireForm(*c.make(), *c.blank(), c.hex);
}

inline void expectCase(const WireParseCase& c) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.parse(c.hex), c.ok);
}

inline void expectCase(const ReencodeCase& c) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.reencode(hexBytes(c.input)), normHex(c.output));
}

inline void expectCase(const RequiredCase& c) {
    SCOPED_TRACE(c.what);
    expectRefusedOnlyWhenMissing(*c.make(), c.missing);
}

inline void expectCase(const KeysCase& c) {
    SCOPED_TRACE(c.what);
    expectKeys(c.json, c.keys);
}

inline void expectCase(const JsonReadCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr p = c.blank();
    LogCapture cap;
    EXPECT_EQ(Quorvel::Protocol::QVPacket::parseFromJson(c.json, p.get(), true), c.ok);
    if (!c.ok) {
        EXPECT_TRUE(hasWarning(cap, checkFailedText("Parse", p->typeName(), c.missing)));
    }
    if (c.check) c.check(*p);
}

// JSON written by a record reads back into the same record: same wire bytes afterwards.
inline void expectCase(const RoundTripCase& c) {
    SCOPED_TRACE(c.what);
    const PacketPtr original = c.make();
    const Public::Base::JsonValue json = Quorvel::Protocol::QVPacket::serializeAsJson(*original);
    ASSERT_FALSE(json.isNull());
    const PacketPtr back = c.blank();
    ASSERT_TRUE(Quorvel::Protocol::QVPacket::parseFromJson(json, back.get(), false));
    EXPECT_EQ(hexOf(*back), hexOf(*original));
}

template <class Cases>
void expectCases(const Cases& cases) {
    for (const auto& c : cases) expectCase(c);
}

}  // namespace eventcases
