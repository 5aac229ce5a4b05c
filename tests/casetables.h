#pragma once

// Checks run over tables of records: their wire form and their JSON text.

#include <gtest/gtest.h>

#include <vector>

#include "Base/JsonValue.h"
#include "qvprotocol/qvpacket.h"
#include "messagetest.h"

// Each record writes the case's bytes and sizes them alike; the bytes read into a blank record that
// writes them again.
inline void expectEncodings(const std::vector<EncodeCase>& cases) {
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PacketPtr m = c.make();
        expectWireForm(*m, *c.blank(), c.hex);
        EXPECT_EQ(Quorvel::Protocol::QVPacket::serializeBytesLen(*m), hexBytes(c.hex).size());
    }
}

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
