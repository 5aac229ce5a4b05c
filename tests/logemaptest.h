#pragma once

// Helpers of the log and e-map tests: the hex of a length-delimited field and of a record as its
// handler writes it (also one the entry points refuse), refused records with their log line, and
// log lines that must not show the secrets a record carries.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "messagetest.h"

namespace LogEmapTest {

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

// The missing-field text, and the refusal of every serializer with its log line when it is not empty.
inline void expectRequired(const RequiredCase& c) {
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

}  // namespace LogEmapTest
