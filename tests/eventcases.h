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

// checkAs<T>, RoundTripCase and roundTrip<T> come from messagetest.h.

// JSON read into a blank record: the result, the logged missing-field text when it fails, then a check.
struct JsonReadCase {
    std::string what;
    Factory blank;
    Public::Base::JsonValue json;
    bool ok;
    std::string missing;  // when not ok
    std::function<void(const Quorvel::Protocol::QVPacket&)> check;
};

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
    expectJsonReadOutcome({c.what.c_str(), c.blank, c.json, c.ok, c.missing, c.check});
}

inline void expectCase(const RoundTripCase& c) { expectJsonRoundTrip(c); }

template <class Cases>
void expectCases(const Cases& cases) {
    for (const auto& c : cases) expectCase(c);
}

}  // namespace eventcases
